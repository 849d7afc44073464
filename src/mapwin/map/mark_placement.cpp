/*
 * Turns the place of a flag or the paste hand into a point in a window, and mouse points or key
 * steps into new places. The owner of the flowline decides which window shows a mark; the rows of
 * a list or the columns of a branch decide where. Painting, the covered rectangle and the hit test
 * share that path, so they agree.
 */
#include "mapwin/map/mark_placement.h"

#include "graphics/glyphs/glyphs.h"
#include "mapwin/map/branch_columns.h"
#include "mapwin/map/drop_target.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/selection.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "toolkit/windows/child_windows.h"

namespace loom {

using namespace flowline;

namespace {

IconId flowOwnerAt(const MapPlace& place) {
    return place.isInBranch() ? iconFlowOwnerOf(place.map) : place.map;
}

std::optional<Point> pointOf(const MapPlace& place) {
    if (place.isInBranch()) {
        const int column = place.position - mapBranchFirstColumn(place.map);
        // One column beyond the five shown is let through, for the gap behind the last. With a
        // first column of 3, position 5 is column 2, at 52 pixels right and 24 down, while
        // position 3 gives 0 and is not shown.
        if (column < 1 || column > kBranchColumns + 1) return std::nullopt;
        return mapRowOf(place.map).at + Point{column * kColumnPitch, kAttachedDrop};
    }
    const std::vector<MapRow> rows = mapRows(place.map, place.list);
    if (place.position <= std::ssize(rows)) return rows[place.position - 1].at;
    // The gap behind the last icon has no row, so it lies 8 pixels below the end of the last one,
    // or below the start of an empty flowline.
    const Point start = mapFlowlineStart(place.map, place.list);
    return Point{start.x, (rows.empty() ? start.y : rows.back().end) + kGapAbovePlainIcon};
}

Glyph pictureOf(MapMark mark) {
    if (mark == MapMark::StartFlag) return Glyph::StartFlag;
    if (mark == MapMark::StopFlag) return Glyph::StopFlag;
    return mapMarkGet(mark).isInBranch() ? Glyph::PasteHandBranch : Glyph::PasteHand;
}

/// Nothing for a mark that is scrolled out of its branch.
std::optional<Point> pointIn(Window window, MapMark mark) {
    // The window is tested first because an unset mark has no window either, and two null windows
    // would compare equal.
    return window && mapMarkWindow(mark) == window ? pointOf(mapMarkGet(mark)) : std::nullopt;
}

void paintMark(Window window, Dc dc, MapMark mark) {
    const std::optional<Point> at = pointIn(window, mark);
    if (!at) return;
    const MapPlace place = mapMarkGet(mark);
    const DcSaver saved(dc);
    // A mark in a branch is clipped to the pane of the list in which the branching icon itself
    // stands.
    intersectClipRect(
        dc, mapListRect(flowOwnerAt(place), place.isInBranch() ? mapListOfIcon(place.map) : place.list));
    symdimDrawGlyph(dc, pictureOf(mark), *at);
}

MapPlace topOfActiveMap() {
    const IconId map = mapActiveWindow() ? mapIconOfWindow(mapActiveWindow()) : topIcon(kCourseFile);
    return {map, mapShownLists(map).front(), 1};
}

/// None where the hand cannot go on.
MapPlace stepFrom(const MapPlace& hand, HandStep step) {
    // From the top of a list, Up goes to the gap before the icon that holds the list.
    if (step == HandStep::Up) return hand.position > 1 ? hand.shifted(-1) : mapPlaceOf(hand.map);
    const IconId next = iconNthChild(hand.position, hand.map, hand.list);
    if (!next) return {};
    return step == HandStep::IntoBranch && iconHasChildLists(next) ? MapPlace{next, ChildList::Main, 1}
                                                                   : hand.shifted(1);
}

}  // namespace

Window mapMarkWindow(MapMark mark) { return mapWindowOfMap(flowOwnerAt(mapMarkGetInList(mark))); }

Rect mapMarkRect(MapMark mark) {
    const std::optional<Point> at = pointIn(mapMarkWindow(mark), mark);
    return at ? glyphBounds(pictureOf(mark)).moved(*at) : Rect();
}

void mapPaintMarks(Window window, Dc dc) {
    for (MapMark flag : mapFlagsByAge()) paintMark(window, dc, flag);
    paintMark(window, dc, MapMark::PasteHand);
}

// Follows the painting order and keeps the last hit, so the flag drawn on top wins.
std::optional<MapMark> mapMarkHitTest(Window window, Point point) {
    std::optional<MapMark> hit;
    for (MapMark flag : mapFlagsByAge()) {
        if (mapMarkWindow(flag) == window && mapMarkRect(flag).contains(point)) hit = flag;
    }
    return hit;
}

void mapMarkSetFromPoint(Window window, MapMark mark, Point point) {
    const MapPlace place = mapDropTarget(window, point).place;
    // A mark that goes into a container is shown by selecting that.
    if (place && flowOwnerAt(place) != mapIconOfWindow(window)) {
        mapDeselectAll(window);
        mapSetSelected(place.map);
    }
    // Setting the same place again would give the mark a new serial and so could change which flag
    // counts as the newer.
    if (place != mapMarkGet(mark)) mapMarkSet(mark, place);
}

void mapMovePasteHand(HandStep step) {
    const MapPlace hand = mapMarkGet(MapMark::PasteHand);
    const MapPlace place = hand ? stepFrom(hand, step) : topOfActiveMap();
    const Window window = place ? mapOpenWindowChain(flowOwnerAt(place)) : Window();
    if (!window) return;
    wndBringToFront(window);
    // Must follow the opening: a newly created window moves the paste hand to its own top, which
    // would undo this step.
    mapMarkSet(MapMark::PasteHand, place);
    if (place.isInBranch()) mapScrollBranchTo(mapMarkIcon(MapMark::PasteHand).icon);
}

}  // namespace loom
