#include "mapwin/palette/icon_drag.h"

#include "components/sprites/sprite_assets.h"
#include "core/alerts/alerts.h"
#include "graphics/colors/course_colors.h"
#include "mapwin/library/library_edits.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/hit_test.h"
#include "mapwin/map/icon_picture.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/mark_placement.h"
#include "mapwin/map/painting.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/palette/icon_templates.h"
#include "mapwin/palette/knowledge_insert.h"
#include "mapwin/palette/ko_palette.h"
#include "platform/windows/focus.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

struct Drag {
    PaletteItem item;
    IconId source{};  ///< Null for what comes from the palette.
    IconId relinkTarget{};
    Cursor cursor{};
    bool ownsCursor = true;  ///< A Sprite icon's cursor belongs to its type.
    std::string model;       ///< a knowledge object's
};

std::optional<Drag> drag;

struct DropSite {
    Window window;
    WindowType type = WindowType::None;
    Point point{};  ///< In its client area.
};

/// The lists and edits in a window stand for that window.
DropSite siteAt(Point onScreen) {
    Window window = windowFromPoint(onScreen);
    while (window && wndTypeOf(window) == WindowType::None) window = parentWindow(window);
    const Point point = screenToClient(window, onScreen);
    if (!window || !clientRect(window).contains(point)) return {};
    return {window, wndTypeOf(window), point};
}

void begin(Drag what, const Bitmap& picture) {
    iconDragCancel();
    // The flags and the kinds of icon that the first window of a compact palette lacks come to its second.
    setMouseCapture(iconPaletteWindowOf(what.item));
    // A Sprite icon shows the glyph of its plug-in's type while it is dragged.
    const Cursor typeCursor =
        what.source && iconType(what.source) == IconType::Sprite ? spriteDragCursor(what.source) : Cursor();
    what.ownsCursor = !typeCursor;
    what.cursor = typeCursor ? typeCursor : createCursor(picture, picture.bounds().center());
    setMouseCursor(what.cursor);
    drag = what;
}

/// A linked icon of a map can be dropped on an icon of a library, and the other way round.
IconId relinkCandidate(IconId source, const DropSite& site) {
    IconId candidate;
    if (iconIsInLibrary(source) && site.type == WindowType::Map) {
        candidate = mapIconAtPoint(site.window, site.point);
        if (!iconLinkIndex(candidate)) return {};
    } else if (iconLinkIndex(source) && site.type == WindowType::Library) {
        candidate = libWindowHitIcon(site.window, site.point);
    }
    return iconType(candidate) == iconType(source) ? candidate : IconId();
}

void perform(EditOpCode code, const Drag& dropped, const DropSite& site) {
    editOpPerform({.code = code,
                   .window = site.window,
                   .icon = dropped.source,
                   .secondIcon = dropped.relinkTarget,
                   .secondWindow = mapWindowOfIcon(dropped.source),
                   .dropPoint = site.point});
}

void moveIcon(const Drag& dropped, const DropSite& site) {
    const IconId icon = dropped.source;
    const IconId map = mapIconOfWindow(site.window);
    // A branch moves only by Cut and Paste, which see to it that all of it is meant.
    if (iconHasChildLists(icon) && iconFirstChild(icon)) return;
    if (iconIsWithin(map, icon)) {
        alertShow(Alert::MoveIntoItself, titleGet(icon), titleGet(map));
        return;
    }
    perform(EditOpCode::Move, dropped, site);
    mapDeselectAll(site.window);
    mapSetSelected(mapWindowOfIcon(icon) == site.window ? icon : iconFlowOwnerOf(icon));
    mapEditActiveSelectionTitle();
}

void dropOnMap(const Drag& dropped, const DropSite& site, bool ctrl) {
    if (!dropped.model.empty()) {
        (void)koDropObject(site.window, site.point, dropped.model);
        return;
    }
    if (const MapMark* flag = std::get_if<MapMark>(&dropped.item))
        return mapMarkSetFromPoint(site.window, *flag, site.point);
    if (!dropped.source)
        return iconPaletteDropOnMap(site.window, std::get<IconType>(dropped.item), site.point, !ctrl);
    if (!iconIsInLibrary(dropped.source)) return moveIcon(dropped, site);
    perform(ctrl                   ? EditOpCode::PlaceCopy
            : dropped.relinkTarget ? EditOpCode::Relink
                                   : EditOpCode::PlaceLinked,
            dropped, site);
}

void dropOnLibrary(const Drag& dropped, const DropSite& site, bool ctrl) {
    using enum EditOpCode;
    if (iconIsInLibrary(dropped.source)) {
        perform(ctrl ? CopyBetweenLibraries : MoveBetweenLibraries, dropped, site);
    } else if (dropped.source) {
        perform(ctrl ? AddCopyToLibrary : dropped.relinkTarget ? RelinkFromMap : AddToLibrary, dropped, site);
    } else if (const IconType* type = std::get_if<IconType>(&dropped.item); type && dropped.model.empty()) {
        // A knowledge object goes into a map only, where its model is pasted.
        libAddPaletteIcon(site.window, *type);
    }
}

}  // namespace

void iconPaletteBeginDrag(PaletteItem item) {
    if (const MapMark* flag = std::get_if<MapMark>(&item)) mapMarkClear(*flag);
    begin({item}, glyphBitmap(iconPalettePicture(item)));
    // The flag in hand leaves its button blank.
    if (std::holds_alternative<MapMark>(item)) iconPaletteUpdateFlags();
}

void iconPaletteBeginDrag(IconId icon) {
    begin({iconType(icon), icon}, glyphBitmap(mapIconPicture(icon), {colorOfIcon(icon)}));
    mapHideIcon(icon);
}

void iconPaletteBeginModelDrag(const std::string& model, const Bitmap& picture) {
    begin({.item = IconType::KnowledgeObject, .model = model}, picture);
}

void iconPaletteTrackLinkTarget(Point point) {
    if (!drag || !drag->source) return;
    const IconId candidate = relinkCandidate(drag->source, siteAt(point));
    if (candidate == drag->relinkTarget) return;
    mapSetSelected(std::exchange(drag->relinkTarget, candidate), false);
    mapDeselectAll(mapWindowOfIcon(candidate));
    mapSetSelected(candidate);
}

void iconPaletteDrop(Point point, bool ctrlHeld) {
    if (!drag) return;
    const Drag dropped = *drag;
    iconDragCancel();

    const DropSite site = siteAt(point);
    // A knowledge object goes into a map only: a library it is let go over stays where it is.
    if (site.type == WindowType::Map || (site.type == WindowType::Library && dropped.model.empty()))
        wndBringToFront(site.window);
    if (site.type == WindowType::Map) dropOnMap(dropped, site, ctrlHeld);
    if (site.type == WindowType::Library) dropOnLibrary(dropped, site, ctrlHeld);
    if (site.type == WindowType::IconPalette && dropped.source)
        iconPaletteSaveTemplate(iconType(dropped.source));
    if (site.type == WindowType::KnowledgeObjectPalette && dropped.source && !iconIsInLibrary(dropped.source))
        koPaletteDropIcon(site.window, dropped.source);
}

void iconDragCancel() {
    const std::optional<Drag> ended = std::exchange(drag, std::nullopt);
    if (!ended) return;
    setMouseCursor(standardCursor(StandardCursor::Arrow));
    if (ended->ownsCursor) destroyCursor(ended->cursor);
    if (iconPaletteIsWindow(captureWindow())) releaseMouseCapture();
    mapHideIcon({});
    if (std::holds_alternative<MapMark>(ended->item)) iconPaletteUpdateFlags();
}

bool iconDragIsFrom(PaletteItem item) {
    return drag && !drag->source && drag->model.empty() && drag->item == item;
}

}  // namespace loom
