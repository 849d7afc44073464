// Inside this folder only: the toolbar's box of text styles.
#pragma once

#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"

namespace loom {

Window styleBoxCreate(Window toolbar, const Rect& rect, int toolTip);
void styleBoxForget();
/// The author has picked an entry.
void styleBoxChosen();

}  // namespace loom
