/*
 * Opens, closes, finds and places the windows of maps. A window is registered under its map's id,
 * and that registration ties the two together: lookups in both directions and the layout's client
 * size go through it. A new window takes the place stored with its map, or else one stepped off
 * from the window above it, and the place is stored at once. Cascading works by forgetting stored
 * places and opening the chain of maps again from the top.
 */
#include "mapwin/map/map_windows.h"

#include "graphics/glyphs/glyphs.h"
#include "graphics/glyphs/icon_glyphs.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/drop_target.h"
#include "mapwin/map/layout.h"
#include "mapwin/map/map_printing.h"
#include "mapwin/map/marks.h"
#include "mapwin/map/preview.h"
#include "mapwin/map/scrolling.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/map/window_state.h"
#include "mapwin/palette/icon_drag.h"
#include "mapwin/palette/icon_palette.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/knowledge_objects.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/file_slot.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

constexpr WindowStyles kMapStyle = WindowStyle::Child | WindowStyle::Caption | WindowStyle::SystemMenu |
                                   WindowStyle::SizingFrame | WindowStyle::MinimizeBox;
constexpr Size kNewMapSize{360, 243};
constexpr Size kNewFrameworkSize{300, 200};
constexpr int kFirstWindowTop = 4;
constexpr Point kCascadeStep{20, 24};
constexpr Point kBesideIcon{24, 24};
constexpr Point kWithoutIcon{50, 50};
constexpr IconId kMainFlowline = topIcon(kCourseFile);

/// The window's corner, and the size inside its frame.
Rect openingPlace(IconId map) {
    // `right` and `bottom` hold the client width and height here, not a corner. A stored {100, 50,
    // 360, 243} gives a client area 360 wide and 243 high at (100, 50).
    const auto stored = wndptReadIconRect(map, PropertyTag::MapWindowPlacement, PlaceOrigin::MainWindow,
                                          RectCorners::TopLeft);
    if (stored && stored->right > 0 && stored->bottom > 0)
        return Rect::at(stored->topLeft(), {stored->right, stored->bottom});

    // The window that shows this map's icon, not the map's own. The new one opens 20 pixels right
    // of it and 24 down, or beside the icon palette if it is closed.
    const Window above = mapWindowOfIcon(map);
    const Point corner =
        above ? windowRectInParent(above).topLeft() + kCascadeStep
              : wndptWorkspaceToScreen({iconPaletteFreeLeft(), kFirstWindowTop}, PlaceOrigin::MainWindow);
    return Rect::at(corner, iconType(map) == IconType::Framework ? kNewFrameworkSize : kNewMapSize);
}

Rect openingWindowRect(IconId map) {
    return wndOpenInWorkspace(wndRectForClientAt(kMapStyle, false, openingPlace(map)));
}

std::string_view captionArt(IconId map) {
    if (iconType(map) == IconType::Framework) return "glyphs/framework";
    return iconType(map) == IconType::KnowledgeObject ? "glyphs/knowledge_object" : "glyphs/map";
}

// Looks at map windows alone, so library windows stay open whatever the condition says.
void closeWindowsWhere(const std::function<bool(IconId map)>& shouldClose) {
    for (const WindowEntry& entry : wndChildEntries()) {
        if (entry.type == WindowType::Map && shouldClose(IconId(entry.id))) mapCloseWindow(entry.window);
    }
}

/// If it cannot be stored, the window opens in its former place the next time.
void storePlace(IconId map, const Rect& rect) {
    // The window around an empty client area is just the frame. If that is 16 by 39, a window of
    // 376 by 282 is stored as 360 by 243, the sizes that openingPlace expects.
    const Rect frame = windowRectForClient({}, kMapStyle);
    (void)wndptWriteIconRect(
        map, PropertyTag::MapWindowPlacement,
        {rect.left, rect.top, rect.width() - frame.width(), rect.height() - frame.height()},
        PlaceOrigin::MainWindow, RectCorners::TopLeft);
}

void forgetPlace(IconId map) { (void)iconPropDelete(map, PropertyTag::MapWindowPlacement); }

/// The maps from the main flowline down to this one.
std::vector<IconId> chainDownTo(IconId map) {
    std::vector<IconId> chain;
    for (; map; map = iconFlowOwnerOf(map)) chain.push_back(map);
    std::ranges::reverse(chain);
    return chain;
}

}  // namespace

MapWindowState* mapWindowState(IconId map) {
    return map ? windowData<MapWindowState>(wndFindByTypeId(WindowType::Map, map.bits())) : nullptr;
}

// A closed map gets the size its window would open with, so its layout can be asked for without a
// window.
Size mapClientSize(IconId map) {
    if (const std::optional<Size> printed = mapPrintedClientSize(map)) return *printed;
    const MapWindowState* state = mapWindowState(map);
    return (state ? clientRect(state->window) : openingPlace(map)).size();
}

void mapStoreWindowRect(Window window) {
    const IconId map = mapIconOfWindow(window);
    // A minimized or maximized window has no rectangle worth keeping.
    if (!map || windowShowState(window) != ShowState::Normal) return;
    const Rect rect = windowRectInParent(window);
    // A window still where it would open anyway is not stored again, which spares the file a
    // change.
    if (rect != openingWindowRect(map)) storePlace(map, rect);
}

// The id of a map window is its icon's bits, that of a library window a file index, so the type
// decides how to read it.
IconId mapIconOfWindow(Window window) {
    switch (wndTypeOf(window)) {
    case WindowType::Map: return IconId(wndIdOf(window));
    case WindowType::Library: return libraryRoot(FileIndex(wndIdOf(window)));
    default: return {};
    }
}

Window mapWindowOfMap(IconId map) {
    if (!map) return {};
    if (iconIsInLibrary(map)) return wndFindByTypeId(WindowType::Library, raw(map.file()));
    return wndFindByTypeId(WindowType::Map, map.bits());
}

Window mapWindowOfIcon(IconId icon) { return mapWindowOfMap(iconFlowOwnerOf(icon)); }

// Null also when the active child is a window of another type, such as a library.
Window mapActiveWindow() {
    return wndTypeOf(wndActiveChild()) == WindowType::Map ? wndActiveChild() : Window();
}

Point mapIconScreenPoint(IconId icon) {
    const Window window = mapWindowOfIcon(icon);
    if (!window) return clientToScreen(wndMainWindow(), kWithoutIcon);
    // An attached icon scrolled out of its branch has no point of its own; its parent's row stands
    // in for it.
    const Point at =
        iconIsInLibrary(icon) ? libWindowIconPoint(icon) : mapIconPoint(icon).value_or(mapRowOf(icon).at);
    return clientToScreen(window, at + kBesideIcon);
}

Point mapIconScreenPointBelow(IconId icon) {
    const Window window = mapWindowOfIcon(icon);
    if (!window) return clientToScreen(wndMainWindow(), kWithoutIcon);
    const Point at = iconIsInLibrary(icon)
                         ? libWindowIconPoint(icon)
                         : mapPictureRect(icon, mapIconPoint(icon).value_or(mapRowOf(icon).at)).topLeft();
    return clientToScreen(window, at + Point{0, symdimGlyphHeight(mapIconPicture(icon))});
}

Point mapIconScreenPictureCorner(IconId icon) {
    const Window window = mapWindowOfIcon(icon);
    // Library icons and icons without a window have no picture rectangle in a map, so they use the
    // ordinary point.
    if (!window || iconIsInLibrary(icon)) return mapIconScreenPoint(icon);
    return clientToScreen(window,
                          mapPictureRect(icon, mapIconPoint(icon).value_or(mapRowOf(icon).at)).bottomRight());
}

Window mapCreateWindow(IconId map, Window behind) {
    if (!iconIsContainer(map) || iconIsInLibrary(map)) return {};
    // A map inside a locked icon is not opened; the author is told which icon refuses it.
    if (const IconId locked = wizFindOwnerIcon(map)) {
        mapExplainRefusal({.refusedBy = locked});
        return {};
    }
    const Window window = createWindow({.className = std::string(kMapWindowClass),
                                        .text = titleGet(map),
                                        .style = kMapStyle,
                                        .rect = openingWindowRect(map),
                                        .parent = wndMainWindow()});
    if (!window) return {};
    // The state is attached before the window is registered, because mapWindowState finds windows
    // by their registration and expects the state there.
    attachWindowData(window, MapWindowState{window, map});
    setWindowIcon(window, captionArt(map));
    wndRegister(window, WindowType::Map, map.bits());
    showWindow(window);
    // A cascaded place follows the windows that are open, so the window keeps the one it was given. That
    // a window merely opened does not make the course look changed.
    const bool modified = fileIsModified(map.file());
    storePlace(map, windowRectInParent(window));
    fileSetModified(map.file(), modified);
    wndPlaceAfter(window, behind);
    // Opening a map takes the paste hand to its first list.
    mapMarkSet(MapMark::PasteHand, {map, mapShownLists(map).front(), 1});
    mapUpdateScrollBars(window);
    return window;
}

// Windows already open are kept as they are, and `behind` applies to those newly created. Going
// from the top lets each new window step off from the one above it. The chain ends at the first
// window that cannot be created, and the result is then null.
Window mapOpenWindowChain(IconId map, Window behind) {
    Window window;
    for (IconId each : chainDownTo(map)) {
        window = mapWindowOfMap(each);
        if (!window) window = mapCreateWindow(each, behind);
        if (!window) break;
    }
    return window;
}

void mapCloseWindow(Window window) {
    // The title editor is a child of this window, so the edit has to end before the window is
    // destroyed.
    if (parentWindow(mapTitleEditControl()) == window) mapTitleEditDiscard();
    wndDestroy(window);
}

void mapCloseWindowsWithin(IconId map) {
    closeWindowsWhere([map](IconId shown) { return iconIsWithin(shown, map); });
}

void mapCloseOtherWindows(Window window) {
    const IconId map = mapIconOfWindow(window);
    closeWindowsWhere([map](IconId shown) { return shown != map && iconIsWithin(shown, map); });
}

// Closes the windows on the way down to this map, except for its own and the main flowline's.
void mapCloseAncestorWindows(IconId map) {
    closeWindowsWhere(
        [map](IconId shown) { return shown != map && shown != kMainFlowline && iconIsWithin(map, shown); });
}

// Keeps open just the maps that the icon lies in, along with its own if it is a map.
void mapCloseWindowsOfTree(IconId icon) {
    closeWindowsWhere([icon](IconId shown) { return !iconIsWithin(icon, shown); });
}

// Title edit, preview and drag end first, while the windows they may depend on still exist.
// Selection and marks are emptied once the windows are gone.
void mapCloseCourseWindows() {
    mapTitleEditDiscard();
    mapPreviewClose();
    iconDragCancel();
    closeWindowsWhere([](IconId) { return true; });
    mapSelectionClearAll();
    mapMarksRestore({});
}

// The whole chain is closed and its places forgotten before anything reopens; a stored place would
// otherwise take precedence over the cascade. The main flowline's window stays where it is and is
// the fixed start of the steps.
void mapCascade(IconId map) {
    for (IconId each : chainDownTo(map)) {
        if (each == kMainFlowline) continue;
        if (const Window open = mapWindowOfMap(each)) mapCloseWindow(open);
        forgetPlace(each);
    }
    mapOpenWindowChain(map);
}

void mapCascadeAll() {
    const std::vector<IconId> icons = iconDescendants(kMainFlowline);
    // Noted before the windows close, since afterwards nothing tells which maps to open again.
    std::vector<IconId> open;
    std::ranges::copy_if(icons, std::back_inserter(open),
                         [](IconId icon) { return bool(mapWindowOfMap(icon)); });
    mapCloseOtherWindows(mapWindowOfMap(kMainFlowline));
    for (IconId icon : icons) {
        // Closed maps lose their stored places too, so they will join the cascade when they are
        // opened later.
        if (iconIsContainer(icon)) forgetPlace(icon);
    }
    // Opening a map also opens those above it, so a map whose parent window was closed brings that
    // window back as well.
    for (IconId map : open) mapOpenWindowChain(map);
}

}  // namespace loom
