#pragma once

// The scroll bars in a window's frame. They send `Msg::HorizontalScroll` and `Msg::VerticalScroll`; the
// window then sets the new position.

#include "platform/windows/window_handle.h"

namespace loom {

enum class ScrollAxis { Horizontal, Vertical };

struct ScrollRange {
    int minimum = 0;
    int maximum = 100;  ///< the last unit of the content
    int page = 0;       ///< how many units show at once; 0 when that is unknown

    int lastPosition() const { return page > 0 ? maximum - page + 1 : maximum; }
    bool canScroll() const { return lastPosition() > minimum; }
    friend bool operator==(const ScrollRange&, const ScrollRange&) = default;
};

/// The bar shows exactly while there is something to scroll; a change resizes the client area.
void setWindowScrollRange(Window window, ScrollAxis axis, const ScrollRange& range);
ScrollRange windowScrollRange(Window window, ScrollAxis axis);
/// Keeps the position inside the range, and returns what it became.
int setWindowScrollPosition(Window window, ScrollAxis axis, int position);
int windowScrollPosition(Window window, ScrollAxis axis);

}  // namespace loom
