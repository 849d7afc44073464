#pragma once

// A child window with a scrolling list of equal rows. It scrolls, selects and drags a marquee; its owner
// draws the rows and decides about them. Rows count from 1, and 0 is none.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/input/input_queries.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

inline constexpr std::string_view kListWindowClass = "CLX_WLIST";

struct ListWindowRow {
    uint32_t value = 0;  ///< The owner's item.
    uint16_t extra = 0;  ///< For the owner.
    bool selected = false;
};

struct ListWindowMouse {
    int index = 0;  ///< 0 below the last row.
    ListWindowRow row;
    Point inRow;
    MouseEventRecord mouse;  ///< Its point is kept inside the client area.
};

/// Where a function answers a `bool`, false keeps the list from its own handling.
class ListWindowOwner {
public:
    virtual ~ListWindowOwner() = default;

    /// `rect` is the whole row in client coordinates; its background has been erased. Also called when the
    /// row is selected or deselected.
    virtual void drawRow(Dc dc, int index, const ListWindowRow& row, const Rect& rect) = 0;
    /// Whether `a` goes before `b`, for `wlistInsert` and `wlistSort`.
    virtual bool rowPrecedes(const ListWindowRow&, const ListWindowRow&) { return false; }

    virtual bool onListPress(const ListWindowMouse&) { return true; }
    virtual bool onListMove(const ListWindowMouse&) { return true; }
    virtual bool onListRelease(const ListWindowMouse&) { return true; }
    /// Refusing lets the press start a marquee.
    virtual bool maySelectRow(const ListWindowMouse&) { return true; }
    /// `area` has the marquee's left and right edges; its top lies within the first row, its bottom within
    /// the last.
    virtual void onListMarquee(int /*first*/, int /*last*/, const Rect& /*area*/, const MouseEventRecord&) {}
    virtual bool onListScroll(ScrollAction, int /*position*/) { return true; }
    /// Sees all other messages first. An answer ends their handling.
    virtual std::optional<Answer> onListMessage(const Message&) { return std::nullopt; }
};

void wlistRegisterClass();

/// The owner must outlive the window, or detach from it.
Window wlistCreate(Window parent, int id, const Rect& rect, int rowHeight, ListWindowOwner& owner);
/// For a list that a layout has made.
void wlistAttach(Window list, int rowHeight, ListWindowOwner& owner);
void wlistDetach(Window list);

// Rows. New ones are not selected.

void wlistClear(Window list);
/// These two answer the row's index. `wlistInsert` keeps the order.
int wlistAdd(Window list, ListWindowRow row, bool redraw = true);
int wlistInsert(Window list, ListWindowRow row, bool redraw = true);
bool wlistDelete(Window list, int index, bool redraw = true);
void wlistSort(Window list, bool redraw = true);

int wlistCount(Window list);
std::optional<ListWindowRow> wlistGetRow(Window list, int index);
/// The first row with that value.
int wlistFind(Window list, uint32_t value);
void wlistInvalidateRow(Window list, int index);

// The view.

int wlistTopIndex(Window list);
/// Of whole rows.
int wlistVisibleCount(Window list);
void wlistSetTop(Window list, int index);
void wlistSetRowHeight(Window list, int height);
/// The top left of a row in client coordinates; nothing for a row that is out of view.
std::optional<Point> wlistRowOrigin(Window list, int index);
/// The band of a row, the client area's width and a row high; nothing for a row that is out of view.
std::optional<Rect> wlistRowRect(Window list, int index);
int wlistHitTest(Window list, Point point);

// The selection.

void wlistSelect(Window list, int index, bool selected);
void wlistSelectAll(Window list, bool selected);
bool wlistIsSelected(Window list, int index);
/// The index when exactly one row is selected, otherwise 0.
int wlistSingleSelection(Window list);
std::vector<uint32_t> wlistSelectedValues(Window list);

}  // namespace loom
