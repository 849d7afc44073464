#pragma once

// The small square that marks a selection handle.

#include "platform/base/geometry.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

/// How far the square reaches from its centre.
inline constexpr int kHandleBoxReach = 3;

constexpr Rect handleBoxAround(Point center) {
    return {center.x - kHandleBoxReach, center.y - kHandleBoxReach, center.x + kHandleBoxReach,
            center.y + kHandleBoxReach};
}

enum class HandleFill { Gray, White };
enum class HandleDrawing {
    Paint,
    Toggle,  ///< A second call takes it away again.
};

void drawHandleBox(Dc dc, Point center, HandleFill fill, HandleDrawing drawing = HandleDrawing::Paint);

}  // namespace loom
