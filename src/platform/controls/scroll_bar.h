#pragma once

// A scroll bar that is a control of its own. It sends `Msg::HorizontalScroll` or `Msg::VerticalScroll` to
// its parent, which then sets the new position.

#include "platform/windows/scroll_bars.h"

namespace loom {

void setScrollBarRange(Window bar, const ScrollRange& range);
ScrollRange scrollBarRange(Window bar);

/// Keeps the position inside the range, and returns what it became.
int setScrollBarPosition(Window bar, int position);
int scrollBarPosition(Window bar);

}  // namespace loom
