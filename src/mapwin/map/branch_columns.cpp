/*
 * Works out which attached icons of a branch are in view and where their columns, their titles and
 * the scroll bar lie. The scroll position is kept per branching icon in the state of the map's
 * window; the rest is computed anew from the tree and the row on each call. Columns and titles
 * start at the same icon, so they scroll together.
 */
#include "mapwin/map/branch_columns.h"

#include "mapwin/map/painting.h"
#include "mapwin/map/window_state.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/controls/drawn_scroll_bar.h"

namespace loom {

using namespace flowline;

namespace {

constexpr int kLoopClearance = 10;  ///< Between the loop line and the titles on either side of it.
constexpr int kListInset = 2;

// With eight attached icons and five columns the last start is 8 - 5 = 3. With four it would be
// -1, and the `max` keeps the upper bound from falling below the lower one, which `std::clamp`
// forbids.
int clampedFirstColumn(IconId branching, int first) {
    return std::clamp(first, 0, std::max(0, iconChildCount(branching) - kBranchColumns));
}

/// Beyond the last column, or beyond the title when that is longer.
int branchRight(const MapRow& row, int columns) {
    return std::max(row.at.x + (columns + 1) * kColumnPitch, mapTitleRect(row).right + kLoopClearance);
}

/// Places the list and its scroll bar, and gives the area of its rows.
Rect layOutTitleList(BranchColumns& columns, const MapRow& row, int paneRight) {
    const BranchRow branch = branchRow();
    const int top = row.at.y + branch.returnLineDy;
    if (!columns.scrolls()) {
        // Centres a short list: three titles leave two of five rows unused, so the list starts one
        // title height lower.
        const int unused = (kBranchColumns - columns.count) * branch.titleHeight;
        columns.titleList = {columns.right + kLoopClearance + kListInset, top + unused / 2 + kListInset,
                             paneRight, 0};
        columns.titleList.bottom = columns.titleList.top + columns.count * branch.titleHeight;
        return columns.titleList;
    }
    const int left = row.at.x - kLineX + kScrollingListX;
    // The list keeps its least width even when the pane ends sooner, and then reaches beyond it.
    columns.titleList = {left, top, std::max(paneRight, left + kNarrowestScrollingList), row.end + 1};
    columns.scrollBar = columns.titleList;
    columns.scrollBar.left = columns.scrollBar.right - kDrawnScrollBarWidth;
    Rect rows = columns.titleList.inflated(-kListInset);
    rows.right = columns.scrollBar.left;
    return rows;
}

}  // namespace

int mapBranchFirstColumn(IconId branching) {
    const MapWindowState* state = mapWindowState(iconFlowOwnerOf(branching));
    if (!state || !state->firstColumns.contains(branching)) return 0;
    // Clamped again on reading, since the branch may have lost icons after the position was
    // stored.
    return clampedFirstColumn(branching, state->firstColumns.at(branching));
}

void mapSetBranchScroll(IconId branching, int first) {
    MapWindowState* state = mapWindowState(iconFlowOwnerOf(branching));
    if (!state) return;
    state->firstColumns[branching] = clampedFirstColumn(branching, first);
    mapInvalidateIcon(branching);
}

void mapScrollBranchTo(IconId attached) {
    if (!iconIsAttached(attached)) return;
    const IconId branching = iconParent(attached);
    const int position = iconPosition(attached);
    const int first = mapBranchFirstColumn(branching);
    // Positions count from 1. Icon 8 with `first` 0 is clamped to 3 and lands in the last column;
    // icon 2 with `first` 4 is clamped to 1 and lands in the first.
    const int wanted = std::clamp(first, position - kBranchColumns, position - 1);
    if (wanted != first) mapSetBranchScroll(branching, wanted);
}

std::vector<IconId> mapVisibleAttached(IconId branching) {
    std::vector<IconId> visible;
    if (!iconHasChildLists(branching)) return visible;
    IconId icon = iconNthChild(mapBranchFirstColumn(branching) + 1, branching);
    for (; icon && std::ssize(visible) < kBranchColumns; icon = iconNextSibling(icon))
        visible.push_back(icon);
    return visible;
}

BranchColumns mapBranchColumns(const MapRow& row, int paneRight) {
    const std::vector<IconId> visible = mapVisibleAttached(row.icon);
    BranchColumns columns;
    if (visible.empty()) return columns;
    // `layOutTitleList` reads `count` and `right`, so they are set before it is called.
    columns.first = mapBranchFirstColumn(row.icon);
    columns.count = iconChildCount(row.icon);
    columns.right = branchRight(row, int(visible.size()));

    Rect titleRow = layOutTitleList(columns, row, paneRight);
    titleRow.bottom = titleRow.top + branchRow().titleHeight;
    Point at = row.at + Point{0, kAttachedDrop};
    for (IconId icon : visible) {
        at.x += kColumnPitch;
        columns.shown.push_back({icon, at, titleRow});
        titleRow = titleRow.moved({0, titleRow.height()});
    }
    return columns;
}

}  // namespace loom
