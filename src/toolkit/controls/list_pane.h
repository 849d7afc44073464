#pragma once

// A framed list of equal rows with a compact scroll bar, drawn inside another window. Rows count from 0.

#include <functional>

#include "toolkit/controls/drawn_scroll_bar.h"

namespace loom {

class ListPane {
public:
    /// Draws `count` rows from `first`, each a row's height below the one before.
    using RowPainter = std::function<void(Dc dc, int first, int count, const Rect& firstRect)>;

    enum class Part { Outside, Frame, ScrollBar, Row };
    struct Hit {
        Part part = Part::Outside;
        int row = 0;  ///< The top row unless a row is hit.
    };

    static constexpr int kMinWidth = 100;

    ListPane(Window window, RowPainter drawRows);
    ListPane(const ListPane&) = delete;
    ListPane& operator=(const ListPane&) = delete;

    /// These two cut the height down to whole rows, and keep the scroll position where they can.
    void setRows(int rowCount, int rowHeight);
    /// In client coordinates. Without a border the frame is white.
    void setGeometry(const Rect& rect, int border = 1);

    const Rect& rect() const { return rect_; }
    Rect rowsRect() const;
    /// Also of a row that is scrolled out of `rowsRect`.
    Rect rowRect(int row) const;
    bool hasScrollBar() const { return visibleRows() < rowCount_; }
    int topRow() const { return bar_.position(); }

    /// Answers the previous top row.
    int scrollTo(int row, bool redraw);
    void paint(Dc dc) const;
    Hit hitTest(Point point) const;
    /// Follows a press on the scroll bar, and answers the top row afterwards.
    int scrollBarClick(Point press);

private:
    int visibleRows() const;
    void layOut();
    void paintRows(Dc dc) const;

    Window window_;
    RowPainter drawRows_;
    DrawnScrollBar bar_;
    Rect rect_;
    int wantedHeight_ = 0;
    int border_ = 1;
    int rowCount_ = 0;
    int rowHeight_ = 1;
};

}  // namespace loom
