/*
 * Lays out and paints a list of equal rows with a scroll bar inside another window. Row count, row
 * height and geometry all lead to `layOut`, which sets up the bar; the bar's position then decides
 * where each row lies. The rows themselves are drawn by the callback.
 */
#include "toolkit/controls/list_pane.h"

#include "platform/drawing/shapes.h"
#include "platform/windows/paint.h"

namespace loom {

ListPane::ListPane(Window window, RowPainter drawRows)
    : window_(window), drawRows_(std::move(drawRows)), bar_(window, {}, ScrollBarLook::Compact) {
    // The bar redraws itself, so only the rows are left to paint. The listener holds `this`, which
    // is why the pane cannot be copied.
    bar_.setListener([this](int, bool redraw) {
        if (redraw) paintRows(windowDc(window_));
    });
}

void ListPane::setRows(int rowCount, int rowHeight) {
    rowCount_ = rowCount;
    rowHeight_ = std::max(rowHeight, 1);
    layOut();
}

void ListPane::setGeometry(const Rect& rect, int border) {
    rect_ = rect;
    rect_.right = std::max(rect.right, rect.left + kMinWidth);
    wantedHeight_ = rect.height();
    border_ = border;
    layOut();
}

int ListPane::visibleRows() const { return std::max(wantedHeight_ - 2 * border_, 0) / rowHeight_; }

// A wanted height of 100 with border 1 and rows of 16 fits 98 / 16 = 6 rows and shrinks the pane
// to 98. With 20 rows the bar gets 15 positions, for top rows 0 to 14. `wantedHeight_` stays
// uncut, so a later row height starts from the full height.
void ListPane::layOut() {
    rect_.bottom = rect_.top + visibleRows() * rowHeight_ + 2 * border_;
    bar_.setRect({rect_.right - kDrawnScrollBarWidth, rect_.top, rect_.right, rect_.bottom});
    bar_.setRange({.count = rowCount_ - visibleRows() + 1,
                   .unit = rowHeight_,
                   .page = visibleRows() - 1,
                   .maxStep = rowHeight_});
}

Rect ListPane::rowsRect() const {
    Rect rows = rect_.inflated(-border_);
    if (hasScrollBar()) rows.right = bar_.rect().left;
    return rows;
}

// Works in pixels, since the top row may be partly scrolled out while the bar is tracked.
Rect ListPane::rowRect(int row) const {
    const Rect rows = rowsRect();
    return Rect::at({rows.left, rows.top + row * rowHeight_ - bar_.pixelPosition()},
                    {rows.width(), rowHeight_});
}

int ListPane::scrollTo(int row, bool redraw) { return bar_.setPosition(row, redraw && hasScrollBar()); }

void ListPane::paint(Dc dc) const {
    frameRect(dc, rect_, border_ > 0 ? systemColor(SystemColor::WindowFrame) : kWhite);
    paintRows(dc);
    if (hasScrollBar()) bar_.paint(dc);
}

void ListPane::paintRows(Dc dc) const {
    const DcSaver saver(dc);
    if (!intersectClipRect(dc, rowsRect())) return;
    fillRect(dc, rowsRect(), systemColor(SystemColor::Window));
    // Only rows touching the clip area are requested. Scrolled by 24 with rows of 16, an area 96
    // high needs rows 24 / 16 = 1 to (95 + 24) / 16 = 7, the first beginning 8 pixels above it.
    const Rect exposed = clipBounds(dc);
    const int first = (exposed.top - rowRect(0).top) / rowHeight_;
    const int last = std::min((exposed.bottom - 1 - rowRect(0).top) / rowHeight_, rowCount_ - 1);
    setTextColor(dc, systemColor(SystemColor::WindowText));
    if (drawRows_ && first <= last) drawRows_(dc, first, last - first + 1, rowRect(first));
}

ListPane::Hit ListPane::hitTest(Point point) const {
    if (!rect_.contains(point)) return {Part::Outside, topRow()};
    if (hasScrollBar() && bar_.rect().contains(point)) return {Part::ScrollBar, topRow()};
    const int row = (point.y - rowRect(0).top) / rowHeight_;
    // Space below the last row counts as frame.
    return rowsRect().contains(point) && row < rowCount_ ? Hit{Part::Row, row} : Hit{Part::Frame, topRow()};
}

// Returns only when the mouse button is up.
int ListPane::scrollBarClick(Point press) {
    if (hasScrollBar()) bar_.track(press);
    return topRow();
}

}  // namespace loom
