/*
 * Keeps the rows of a list window and ties them to its scroll bar. Callers count rows from 1,
 * while the vector counts from 0, so 0 can stand for no row. Adding, removing or resizing rows
 * goes through `rowsChanged`, which fits the scroll range before it repaints. The order of rows
 * comes from the owner given to `wlistAttach`. Functions that find no state do nothing or answer
 * 0, false or empty.
 */
#include "toolkit/controls/list_window.h"

#include "core/time/wait_cursor.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "platform/windows/scroll_bars.h"
#include "toolkit/controls/list_window_state.h"

namespace loom {
namespace {

// Refers to the state and does not copy it, so the result must not outlive it.
auto rowOrder(const ListWindowState& state) {
    return
        [&state](const ListWindowRow& a, const ListWindowRow& b) { return state.owner->rowPrecedes(a, b); };
}

// The range comes first because it may change the top row.
void rowsChanged(Window list, bool redraw) {
    wlistUpdateScrollRange(list);
    if (redraw) invalidateWindow(list);
}

// Takes an offset from 0 and answers an index from 1. A new row starts unselected, whatever the
// caller passed.
int insertAt(Window list, ListWindowState& state, ptrdiff_t offset, ListWindowRow row, bool redraw) {
    row.selected = false;
    state.rows.insert(state.rows.begin() + offset, row);
    rowsChanged(list, redraw);
    return int(offset) + 1;
}

}  // namespace

Window wlistCreate(Window parent, int id, const Rect& rect, int rowHeight, ListWindowOwner& owner) {
    const Window list =
        createWindow({.className = std::string(kListWindowClass),
                      .style = WindowStyle::Child | WindowStyle::Visible | WindowStyle::VerticalScroll,
                      .rect = rect,
                      .parent = parent,
                      .id = id});
    wlistAttach(list, rowHeight, owner);
    return list;
}

// Replaces the whole state, so earlier rows and their selection are gone. Only the owner's address
// is kept: it has to live until `wlistDetach` or another attach. The row height is at least 1
// because heights are divided by it.
void wlistAttach(Window list, int rowHeight, ListWindowOwner& owner) {
    auto* state = windowData<ListWindowState>(list);
    if (!state) return;
    *state = {.owner = &owner, .rowHeight = std::max(rowHeight, 1)};
    rowsChanged(list, true);
}

void wlistDetach(Window list) {
    if (auto* state = listWindowState(list)) *state = {};
}

void wlistUpdateScrollRange(Window list) {
    auto* state = listWindowState(list);
    if (!state) return;
    const int page = std::max(wlistVisibleCount(list), 1);
    // The upper end never drops below the page, so a short or empty list still gives a valid
    // range.
    setWindowScrollRange(list, ScrollAxis::Vertical, {1, std::max(state->count(), page), page});
    const int top = setWindowScrollPosition(list, ScrollAxis::Vertical, state->top);
    // The scroll bar may answer another position than the one asked for, for example after rows
    // were deleted. That answer becomes the top row, and all rows have then moved.
    if (std::exchange(state->top, top) != top) invalidateWindow(list);
}

void wlistClear(Window list) {
    auto* state = listWindowState(list);
    if (!state) return;
    state->rows.clear();
    rowsChanged(list, true);
}

int wlistAdd(Window list, ListWindowRow row, bool redraw) {
    auto* state = listWindowState(list);
    return state ? insertAt(list, *state, state->count(), row, redraw) : 0;
}

// The binary search needs rows already in the owner's order, which `wlistAdd` does not look after;
// `wlistSort` restores it. A row equal to others goes behind them.
int wlistInsert(Window list, ListWindowRow row, bool redraw) {
    auto* state = listWindowState(list);
    if (!state) return 0;
    const auto place = std::ranges::upper_bound(state->rows, row, rowOrder(*state));
    return insertAt(list, *state, place - state->rows.begin(), row, redraw);
}

bool wlistDelete(Window list, int index, bool redraw) {
    auto* state = listWindowState(list);
    if (!state || !state->hasRow(index)) return false;
    state->rows.erase(state->rows.begin() + index - 1);
    rowsChanged(list, redraw);
    return true;
}

// Equal rows keep their order, and the selection moves along because it is stored in the row. The
// count is unchanged, so the scroll range needs no update.
void wlistSort(Window list, bool redraw) {
    auto* state = listWindowState(list);
    if (!state) return;
    const WaitCursor waiting;
    std::ranges::stable_sort(state->rows, rowOrder(*state));
    if (redraw) invalidateWindow(list);
}

int wlistCount(Window list) {
    const auto* state = listWindowState(list);
    return state ? state->count() : 0;
}

std::optional<ListWindowRow> wlistGetRow(Window list, int index) {
    auto* state = listWindowState(list);
    return state && state->hasRow(index) ? std::optional(state->row(index)) : std::nullopt;
}

// Answers the first match if several rows have the value, and 0 if none has.
int wlistFind(Window list, uint32_t value) {
    const auto* state = listWindowState(list);
    if (!state) return 0;
    const auto found = std::ranges::find(state->rows, value, &ListWindowRow::value);
    return found == state->rows.end() ? 0 : int(found - state->rows.begin()) + 1;
}

void wlistInvalidateRow(Window list, int index) {
    if (const auto rect = wlistRowRect(list, index)) invalidateRect(list, *rect);
}

int wlistTopIndex(Window list) {
    const auto* state = listWindowState(list);
    return state ? state->top : 0;
}

int wlistVisibleCount(Window list) {
    const auto* state = listWindowState(list);
    return state ? clientRect(list).height() / state->rowHeight : 0;
}

void wlistSetTop(Window list, int index) {
    auto* state = listWindowState(list);
    if (!state) return;
    const int top = setWindowScrollPosition(list, ScrollAxis::Vertical, index);
    if (top == state->top) return;
    // Pending areas are painted while the old top row still holds, before their pixels are moved.
    updateWindow(list);
    // Going from top row 5 to 8 with rows of 16 moves the picture by (5 - 8) * 16 = -48, that is,
    // up. The new top is stored before scrolling, so the uncovered strip is painted with it.
    scrollWindow(list, {0, (std::exchange(state->top, top) - top) * state->rowHeight});
    updateWindow(list);
}

void wlistSetRowHeight(Window list, int height) {
    auto* state = listWindowState(list);
    height = std::max(height, 1);
    if (state && std::exchange(state->rowHeight, height) != height) rowsChanged(list, true);
}

// Includes the row after the last whole one, which may be partly visible: in a height of 100 with
// rows of 16, six rows fit and a seventh begins at 96. The index is not compared with the row
// count.
std::optional<Point> wlistRowOrigin(Window list, int index) {
    const auto* state = listWindowState(list);
    if (!state || index < state->top || index > state->top + wlistVisibleCount(list)) return std::nullopt;
    return Point{0, (index - state->top) * state->rowHeight};
}

std::optional<Rect> wlistRowRect(Window list, int index) {
    const std::optional<Point> origin = wlistRowOrigin(list, index);
    if (!origin) return std::nullopt;
    return Rect::at(*origin, {clientRect(list).width(), listWindowState(list)->rowHeight});
}

// Answers 0 for the empty space below the last row as well.
int wlistHitTest(Window list, Point point) {
    const auto* state = listWindowState(list);
    if (!state || !clientRect(list).contains(point)) return 0;
    const int index = state->indexAt(point.y);
    return state->hasRow(index) ? index : 0;
}

void wlistSelect(Window list, int index, bool selected) {
    auto* state = listWindowState(list);
    if (!state || !state->hasRow(index)) return;
    if (std::exchange(state->row(index).selected, selected) == selected) return;
    const auto rect = wlistRowRect(list, index);
    // A row out of view keeps its new state without any painting.
    if (!rect) return;
    // At once, because the press that selects a row may go on to drag it.
    invalidateRect(list, *rect);
    updateWindow(list);
}

// Goes through `wlistSelect` for each row, so visible rows that change are repainted one by one.
void wlistSelectAll(Window list, bool selected) {
    for (int index = 1; index <= wlistCount(list); ++index) wlistSelect(list, index, selected);
}

bool wlistIsSelected(Window list, int index) {
    const auto row = wlistGetRow(list, index);
    return row && row->selected;
}

// Answers 0 both for no selection and for several. With rows 3 and 7 selected, the exchange yields
// 0 at row 3 and 3 at row 7, which ends the search.
int wlistSingleSelection(Window list) {
    int single = 0;
    for (int index = 1; index <= wlistCount(list); ++index)
        if (wlistIsSelected(list, index) && std::exchange(single, index) != 0) return 0;
    return single;
}

// In the order of the rows, not in the order they were selected.
std::vector<uint32_t> wlistSelectedValues(Window list) {
    std::vector<uint32_t> values;
    if (const auto* state = listWindowState(list))
        for (const ListWindowRow& row : state->rows)
            if (row.selected) values.push_back(row.value);
    return values;
}

}  // namespace loom
