#include "shell/commands/dropped_files.h"

#include "components/services/media_drops.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/file_ref.h"
#include "core/text/string_table.h"
#include "displayedit/session/session.h"
#include "displayedit/typing/text_in_edit.h"
#include "graphics/screen/presentation_screen.h"
#include "mapwin/map/hit_test.h"
#include "mapwin/map/mark_placement.h"
#include "media/import/import_kinds.h"
#include "media/import/importer_modules.h"
#include "platform/windows/file_drops.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "shell/app/course_host.h"
#include "shell/commands/import_command.h"
#include "storage/document/course.h"
#include "storage/document/file_open.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "sysfuncs/target/media_import.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// The files that the main window opens: "All available|*.c6p|All files|*.*|".
constexpr int kCourseFilterText = 6767;

std::vector<FileRef> referencesOf(const DroppedFiles& drop) {
    std::vector<FileRef> files;
    for (const std::string& path : drop.hostPaths) files.push_back(fileRefFromHost(path));
    return files;
}

/// The window of a kind that takes drops, under which the point lies.
Window dropWindowOf(Window window) {
    for (; window; window = parentWindow(window)) {
        const WindowType type = wndTypeOf(window);
        if (type == WindowType::Map || type == WindowType::Library || type == WindowType::Presentation ||
            window == wndMainWindow())
            return window;
    }
    return {};
}

/// Only a file that can be read as a course closes the current one.
bool openDroppedCourse(const std::vector<FileRef>& files) {
    if (files.size() != 1) return false;
    const FileRef& file = files.front();
    if (!impExtensionMatches(file, strLoadText(kCourseFilterText))) return false;
    if (failed(fileCheckCourse(file))) return false;
    if (!closeCourseAsking()) return false;
    return !failed(fileOpenCourse(file));
}

bool anyImportable(const std::vector<FileRef>& files, ImportKinds kinds) {
    return std::ranges::any_of(
        files, [kinds](const FileRef& file) { return impClassifyFile(kinds, file) != ImportKind::None; });
}

/// An icon takes dropped files of the media that its type holds; a text makes new icons instead.
bool iconAcceptsAll(IconId icon, const std::vector<FileRef>& files) {
    if (!icon || iconLinkIndex(icon)) return false;
    return std::ranges::all_of(files, [icon](const FileRef& file) {
        const ImportKind kind = impClassifyFile(kImportAllKinds, file);
        return kind != ImportKind::None && kind != ImportKind::Text &&
               impKindIconType(kind) == iconType(icon);
    });
}

/// Each file into the icon, as `ImportMedia` does it; true when the last one came in.
bool importIntoIcon(IconId icon, const std::vector<FileRef>& files, bool link) {
    Error error = Error::None;
    for (const FileRef& file : files) {
        error = sfImportMedia(icon, fileRefGetPath(file), !link);
        if (failed(error)) alertShow(Alert::ImportError, fileErrorText(error));
    }
    return !failed(error);
}

bool dropOnMap(Window window, const DroppedFiles& drop, const std::vector<FileRef>& files) {
    if (!anyImportable(files, kImportAllKinds)) return false;
    const IconId target = mapIconAtPoint(window, screenToClient(window, drop.onScreen));
    if (iconAcceptsAll(target, files)) return importIntoIcon(target, files, drop.link);
    bringWindowToTop(window);
    mapMarkSetFromPoint(window, MapMark::PasteHand, screenToClient(window, drop.onScreen));
    return importDroppedOnMap(files, drop.link);
}

bool dropInLibrary(Window window, const DroppedFiles& drop, const std::vector<FileRef>& files) {
    if (!anyImportable(files, kImportAllKinds)) return false;
    bringWindowToTop(window);
    return importDroppedInLibrary(files, drop.link);
}

bool dropOnPresentation(Window window, const DroppedFiles& drop, const std::vector<FileRef>& files) {
    if (!dispEditCurrentIcon() || tbHasEditText() || !anyImportable(files, kImportStillKinds)) return false;
    const Point at = screenToClient(window, drop.onScreen) + screenGetScrollOrigin();
    return importDroppedOnDisplay(files, drop.link, at);
}

bool takeDrop(const DroppedFiles& drop) {
    // A plug-in's window, its dialog among them, takes what it registered for.
    if (const std::optional<bool> taken = mediaDropToPlugin(drop)) return *taken;
    if (dlgModalWindowOpen()) return false;
    const Window window = dropWindowOf(drop.window);
    if (!window) return false;
    const std::vector<FileRef> files = referencesOf(drop);
    switch (wndTypeOf(window)) {
    case WindowType::Map: return dropOnMap(window, drop, files);
    case WindowType::Library: return dropInLibrary(window, drop, files);
    case WindowType::Presentation: return dropOnPresentation(window, drop, files);
    default: return window == wndMainWindow() && openDroppedCourse(files);
    }
}

}  // namespace

void droppedFilesStartUp() { setFileDropHandler(takeDrop); }

void droppedFilesShutDown() { setFileDropHandler({}); }

}  // namespace loom
