/*
 * Finds what a point of a map window lies on, using the same rows and columns that lay out the
 * map. `mapHitTest` picks the list under the point and offers the point to the rows there;
 * `hitRow` tries the icon's own picture and title before its branch columns. The first part that
 * answers wins, so the order of the tests decides where parts overlap. An empty MapHit is false
 * and lets the search go on.
 */
#include "mapwin/map/hit_test.h"

#include "mapwin/map/branch_columns.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/mark_placement.h"
#include "mapwin/map/title_editor.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"

namespace loom {

using namespace flowline;

namespace {

constexpr Size kBadgeBox{10, 7};
constexpr int kColumnZoneInset = 3;
// Measured from the row's `at`. The symbol's zone runs from 3 above the branch line to 5 below it,
// and the arrow has everything lower.
constexpr int kSymbolZoneTop = kBranchLineStart.y - 3;
constexpr int kSymbolZoneBottom = kBranchLineStart.y + 6;

MapHit hitPicture(IconId icon, Point at, Point point) {
    const Rect picture = mapPictureRect(icon, at);
    if (picture.contains(point)) return {MapHitKind::Picture, icon, picture};
    // The badge box stands on the picture's top left corner: with the picture's top at 50, the box
    // starts at 43.
    const Rect badge = Rect::at({picture.left, picture.top - kBadgeBox.height}, kBadgeBox);
    if (badge.contains(point) && iconPropHas(icon, PropertyTag::Calculation))
        return {MapHitKind::CalculationBadge, icon};
    return {};
}

MapHit hitTitleRow(const BranchColumn& column, Point point) {
    if (!column.titleRow.contains(point)) return {};
    const int x = point.x - column.titleRow.left - kStatusMarkWidth;
    if (x <= 0) return {MapHitKind::StatusMark, column.icon};
    // While the title is being edited, the whole rest of the row answers as title, even beyond the
    // width of its text.
    if (x <= mapIconTitleWidth(column.icon) || mapTitleEditIcon() == column.icon)
        return {MapHitKind::Title, column.icon, column.titleRow};
    return {};
}

MapHit hitColumn(const MapRow& row, const BranchColumn& column, Point point) {
    if (const MapHit hit = hitPicture(column.icon, column.at, point)) return hit;
    const bool onLine = std::abs(point.x - column.at.x) <= kPictureHalfWidth - kColumnZoneInset;
    const int y = point.y - row.at.y;
    // Needs a point close to the column's middle line, so the space between two columns gives
    // nothing.
    if (!onLine || y < kSymbolZoneTop || !iconParentOwnsLists(column.icon)) return {};
    return {y < kSymbolZoneBottom ? MapHitKind::BranchSymbol : MapHitKind::BranchArrow, column.icon};
}

MapHit hitRow(const MapRow& row, const Rect& pane, Point point) {
    if (const MapHit hit = hitPicture(row.icon, row.at, point)) return hit;
    Rect title = mapTitleRect(row);
    // The editor may take up more room than the present title, so the zone grows to the widest a
    // title can be.
    if (mapTitleEditIcon() == row.icon) title.right = title.left + mapTitleWidthLimit(row.icon);
    if (title.contains(point)) return {MapHitKind::Title, row.icon, title};

    const BranchColumns columns = mapBranchColumns(row, pane.right);
    if (columns.scrollBar.contains(point)) return {MapHitKind::BranchScrollBar, row.icon, columns.scrollBar};
    for (const BranchColumn& column : columns.shown) {
        if (const MapHit hit = hitTitleRow(column, point)) return hit;
        if (const MapHit hit = hitColumn(row, column, point)) return hit;
    }
    return {};
}

}  // namespace

MapHit mapHitTest(Window window, Point point) {
    const IconId map = mapIconOfWindow(window);
    if (!map) return {};
    // Asked before the lists, because the handle belongs to neither of them.
    if (iconType(map) == IconType::Framework && mapDividerHandle(map).contains(point))
        return {MapHitKind::Divider, {}, mapDividerHandle(map)};

    const ChildList list = mapListAt(map, point.y);
    const Rect pane = mapListRect(map, list);
    if (!pane.contains(point)) return {};
    for (const MapRow& row : mapRows(map, list)) {
        // The pad below a row still counts as that row. A row that finds nothing does not end the
        // search, so the next one is tried too.
        if (point.y < row.start || point.y > row.end + kRowPad) continue;
        if (const MapHit hit = hitRow(row, pane, point)) return hit;
    }

    // Flags come last, so an icon's picture or title wins over a flag at the same point.
    const std::optional<MapMark> flag = mapMarkHitTest(window, point);
    if (!flag) return {};
    return {*flag == MapMark::StartFlag ? MapHitKind::StartFlag : MapHitKind::StopFlag};
}

IconId mapIconAtPoint(Window window, Point point) {
    const MapHit hit = mapHitTest(window, point);
    return hit.kind == MapHitKind::Picture ? hit.icon : IconId();
}

}  // namespace loom
