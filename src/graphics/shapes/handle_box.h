#pragma once

// The small square that marks a selection handle.

#include "platform/base/geometry.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

constexpr Rect handleBoxAround(Point center) {
    return {center.x - 3, center.y - 3, center.x + 3, center.y + 3};
}

enum class HandleFill { Gray, White };
enum class HandleDrawing {
    Paint,
    Toggle,  ///< A second call takes it away again.
};

void drawHandleBox(Dc dc, Point center, HandleFill fill, HandleDrawing drawing = HandleDrawing::Paint);

}  // namespace loom
