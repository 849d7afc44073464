#include "shell/commands/drop_sites.h"

#include <algorithm>

#include "core/text/string_table.h"
#include "displayedit/session/session.h"
#include "displayedit/typing/text_in_edit.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/hit_test.h"
#include "media/import/import_kinds.h"
#include "media/import/importer_modules.h"
#include "media/tools/input_block.h"
#include "platform/windows/window.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// The files that the main window opens: "All available|*.c6p|All files|*.*|".
constexpr int kCourseFilterText = 6767;

DropSiteKind kindOf(Window window) {
    switch (wndTypeOf(window)) {
    case WindowType::Map: return DropSiteKind::Map;
    case WindowType::Library: return DropSiteKind::Library;
    case WindowType::Presentation: return DropSiteKind::Presentation;
    default: return window == wndMainWindow() ? DropSiteKind::Main : DropSiteKind::None;
    }
}

/// The icon under the point, unless it is a link to a library's icon.
IconId iconUnder(const DropSite& site, Point point) {
    const IconId icon = site.kind == DropSiteKind::Map       ? mapIconAtPoint(site.window, point)
                        : site.kind == DropSiteKind::Library ? libWindowHitIcon(site.window, point)
                                                             : IconId();
    return icon && !iconLinkIndex(icon) ? icon : IconId();
}

/// Whether the icon's type takes media of the kind.
bool iconHolds(IconId icon, ImportKind kind) { return impIconKinds(iconType(icon)).has(kind); }

/// Display editing is live in the presentation window and no text is being typed there.
bool presentationTakesDrags() { return dispEditCurrentIcon() && !tbHasEditText(); }

/// The display being edited takes what is dropped of the kind unless it is linked to a library's display,
/// whose objects come from there.
bool editedDisplayTakesDrops(ImportKinds kinds) {
    return presentationTakesDrags() && !tbIsEditingLinkedIcon() && kImportStillKinds.has(kinds);
}

bool isCourseFile(const std::vector<FileRef>& files) {
    return files.size() == 1 && impExtensionMatches(files.front(), strLoadText(kCourseFilterText));
}

}  // namespace

DropSite dropSiteOf(Window deepest) {
    // A tool that owns the input works on the course as a dialog would; what the desktop drops would change
    // it beneath the tool.
    if (dlgModalWindowOpen() || toolInputBlocked()) return {};
    for (Window window = deepest; window; window = parentWindow(window)) {
        if (const DropSiteKind kind = kindOf(window); kind != DropSiteKind::None) return {window, kind};
    }
    return {};
}

bool dropSiteAccepts(Window window) {
    const DropSite site = dropSiteOf(window);
    if (site.kind == DropSiteKind::Presentation) return presentationTakesDrags();
    return site.kind != DropSiteKind::None;
}

std::vector<FileRef> dropFileRefs(const std::vector<std::string>& hostPaths) {
    std::vector<FileRef> files;
    for (const std::string& path : hostPaths) files.push_back(fileRefFromHost(path));
    return files;
}

DraggedKinds dropClassify(const std::vector<FileRef>& files) {
    DraggedKinds dragged{.several = files.size() > 1};
    const ImporterUse use;
    for (const FileRef& file : files) {
        const ImportKind kind = impClassifyFile(kImportAllKinds, file);
        if (kind == ImportKind::None)
            dragged.refused = true;
        else
            dragged.kinds |= kind;
    }
    return dragged;
}

bool dropSiteTakes(const DropSite& site, const std::vector<FileRef>& files) {
    if (site.kind == DropSiteKind::Main) return isCourseFile(files);
    const DraggedKinds dragged = dropClassify(files);
    if (dragged.refused || dragged.kinds.empty()) return false;
    if (site.kind != DropSiteKind::Presentation) return site.kind != DropSiteKind::None;
    return editedDisplayTakesDrops(dragged.kinds);
}

bool dropSiteTakesData(const DropSite& site, ImportKind kind) {
    if (kind == ImportKind::None) return false;
    switch (site.kind) {
    case DropSiteKind::Map:
    case DropSiteKind::Library: return true;
    case DropSiteKind::Presentation: return editedDisplayTakesDrops(kind);
    case DropSiteKind::Main:
    case DropSiteKind::None: break;
    }
    return false;
}

IconId dropTargetIcon(const DropSite& site, Point point, const std::vector<FileRef>& files) {
    const IconId icon = iconUnder(site, point);
    if (!icon) return {};
    const ImporterUse use;
    const bool takesAll = std::ranges::all_of(files, [icon](const FileRef& file) {
        return iconHolds(icon, impClassifyFile(kImportAllKinds, file));
    });
    return takesAll ? icon : IconId();
}

IconId dropTargetIcon(const DropSite& site, Point point, ImportKind kind) {
    const IconId icon = iconUnder(site, point);
    return icon && iconHolds(icon, kind) ? icon : IconId();
}

}  // namespace loom
