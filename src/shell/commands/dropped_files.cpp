#include "shell/commands/dropped_files.h"

#include <utility>

#include "components/services/drop_target.h"
#include "components/services/media_drops.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/file_ref.h"
#include "graphics/screen/presentation_screen.h"
#include "mapwin/map/mark_placement.h"
#include "platform/windows/file_drops.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "shell/app/course_host.h"
#include "shell/commands/drop_sites.h"
#include "shell/commands/file_drag.h"
#include "shell/commands/import_command.h"
#include "storage/document/course.h"
#include "storage/document/file_open.h"
#include "toolkit/windows/host.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// Only a file that can be read as a course closes the current one.
bool openDroppedCourse(const std::vector<FileRef>& files) {
    if (failed(fileCheckCourse(files.front()))) return false;
    if (!closeCourseAsking()) return false;
    return !failed(fileOpenCourse(files.front()));
}

/// A map or library window that something is dropped on comes to the front, and on a map the paste hand
/// goes to the point, also when an icon there takes what is dropped.
void bringForward(const DropSite& site, Point point) {
    bringWindowToTop(site.window);
    if (site.kind == DropSiteKind::Map) mapMarkSetFromPoint(site.window, MapMark::PasteHand, point);
}

bool dropOnMap(const DropSite& site, Point point, const std::vector<FileRef>& files, bool link) {
    bringForward(site, point);
    if (const IconId target = dropTargetIcon(site, point, files))
        return importDroppedIntoIcon(target, files, link);
    if (site.kind == DropSiteKind::Library) return importDroppedInLibrary(files, link);
    return importDroppedOnMap(files, link);
}

/// Data other than files: into the display being edited, into the icon it is dropped on that takes it, or
/// as a new icon of a map or library.
bool dropDataOn(const DropSite& site, const DroppedFiles& drop) {
    const Point point = screenToClient(site.window, drop.onScreen);
    if (site.kind == DropSiteKind::Map || site.kind == DropSiteKind::Library) bringForward(site, point);
    // Data are no file that a piece could link to, which Shift asks for.
    if (drop.link && site.kind != DropSiteKind::None && site.kind != DropSiteKind::Main) {
        alertShow(Alert::ImportError, fileErrorText(Error::WrongFileType));
        return false;
    }
    const std::optional<DroppedDataShape> shape = importDroppedDataShape(drop.data);
    if (!shape || !dropSiteTakesData(site, shape->kind)) return false;
    if (const IconId target = dropTargetIcon(site, point, shape->kind)) {
        if (const std::optional<bool> taken = importDroppedDataIntoIcon(drop.data, target)) return *taken;
    }
    switch (site.kind) {
    case DropSiteKind::Presentation:
        return importDroppedDataOnDisplay(drop.data, point + screenGetScrollOrigin());
    case DropSiteKind::Map: return importDroppedDataOnMap(drop.data, false);
    case DropSiteKind::Library: return importDroppedDataOnMap(drop.data, true);
    default: return false;
    }
}

/// What the drop target of one of the program's windows does with a drop.
bool dropOnWindow(const DroppedFiles& drop) {
    const DropSite site = dropSiteOf(drop.window);
    if (drop.hostPaths.empty()) return dropDataOn(site, drop);
    const std::vector<FileRef> files = dropFileRefs(drop.hostPaths);
    if (!dropSiteTakes(site, files)) return false;
    const Point point = screenToClient(site.window, drop.onScreen);
    switch (site.kind) {
    case DropSiteKind::Map:
    case DropSiteKind::Library: return dropOnMap(site, point, files, drop.link);
    case DropSiteKind::Presentation:
        return importDroppedOnDisplay(files, drop.link, point + screenGetScrollOrigin());
    case DropSiteKind::Main: return openDroppedCourse(files);
    case DropSiteKind::None: break;
    }
    return false;
}

/// The drop goes to the drop target of the window under it: the program's own, or a plug-in's of its
/// window or dialog.
bool takeDrop(const DroppedFiles& drop) {
    fileDragEnd();
    return mediaDropToTarget(drop).value_or(false);
}

struct DroppedFilesState {
    KovDropToken mainWindowToken = 0;
};
DroppedFilesState state;

void answerDropTargets() {
    DropTargetHooks& hooks = dropTargetHooks();
    hooks.accepts = dropSiteAccepts;
    hooks.enter = fileDragEnter;
    hooks.over = fileDragOver;
    hooks.leave = fileDragEnd;
    hooks.drop = dropOnWindow;
    WindowHooks& windows = windowHooks();
    windows.takeDrops = mediaReaderForWindow;
    windows.stopDrops = [](intptr_t token) { (void)mediaReaderRelease(token); };
}

}  // namespace

void droppedFilesStartUp() {
    answerDropTargets();
    state.mainWindowToken = mediaReaderForWindow(wndMainWindow());
    wndStartDropTargets();
    setFileDropHandler(takeDrop);
    fileDragStartUp();
}

void droppedFilesShutDown() {
    fileDragShutDown();
    setFileDropHandler({});
    wndStopDropTargets();
    (void)mediaReaderRelease(std::exchange(state.mainWindowToken, 0));
    dropTargetHooks() = {};
    windowHooks().takeDrops = WindowHooks{}.takeDrops;
    windowHooks().stopDrops = WindowHooks{}.stopDrops;
}

}  // namespace loom
