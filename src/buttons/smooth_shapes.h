#pragma once

// The plates with smooth edges that glyph buttons lie on.

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

/// Shaded from the top to the bottom. A radius of half the size or more gives a disc.
void fillSmoothBox(Dc dc, const Rect& rect, double radius, Color top, Color bottom);
inline void fillSmoothBox(Dc dc, const Rect& rect, double radius, Color color) {
    fillSmoothBox(dc, rect, radius, color, color);
}

}  // namespace loom
