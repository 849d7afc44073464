#pragma once

// Placing, scaling and resizing the rectangles of display objects. The plain operations are members of
// `Rect`.

#include <cstdint>

#include "platform/base/enums.h"
#include "platform/base/geometry.h"

namespace loom {

/// The handles of a selected object, clockwise.
enum class ResizeHandle : uint8_t {
    None,
    TopLeft,
    Top,
    TopRight,
    Right,
    BottomRight,
    Bottom,
    BottomLeft,
    Left
};

enum class Flip : uint8_t { Horizontal = 1, Vertical = 2 };
using Flips = Flags<Flip>;

/// Halves are rounded toward zero, where `Rect::center` rounds them down.
Point rectCenter(const Rect& rect);
[[nodiscard]] Rect rectCenterAt(Point center, const Rect& rect);
/// A rectangle of `size` in the middle of `within`. An odd pixel of margin, or of overhang where it is the
/// larger, goes to the right and bottom.
[[nodiscard]] Rect rectCentered(Size size, const Rect& within);
/// Unlike `Rect::intersects`, also true for rectangles that only touch.
bool rectsOverlap(const Rect& a, const Rect& b);
/// Each edge brought within the bounds.
[[nodiscard]] Rect rectClampInto(const Rect& bounds, const Rect& rect);
/// Moved the least distance that brings it inside; one that is too large keeps to the left and top.
[[nodiscard]] Rect rectKeepInside(const Rect& rect, const Rect& bounds);

/// Where the point goes when frame `from` is stretched, and mirrored by `flips`, onto frame `to`.
[[nodiscard]] Point pointMapFlip(Point point, const Rect& from, const Rect& to, Flips flips = {});
/// The same for a rectangle, which comes out normalised.
[[nodiscard]] Rect rectMapFlip(const Rect& rect, const Rect& from, const Rect& to, Flips flips = {});

/// The flips of dragging `handle` to `dragged` while `opposite` stays. A coordinate of 0 tests nothing.
Flips rectHandleFlip(Point dragged, ResizeHandle handle, Point opposite);
ResizeHandle rectOppositeHandle(ResizeHandle handle);
/// The point that a handle moves, with 0 for the axis that a side handle leaves alone.
Point rectHandleEdges(const Rect& rect, ResizeHandle handle);
/// What dragging `handle` to `point` makes of the rectangle while the opposite handle stays, for what cannot
/// be turned over: the edges that move stay at least `least` beyond those that stay. A side handle takes only
/// its own coordinate of the point.
[[nodiscard]] Rect rectDragHandle(const Rect& rect, ResizeHandle handle, Point point, Size least);
/// The corner of the rectangle between the two points at which `origin` lies; top and left on a tie.
ResizeHandle pointQuadrant(Point origin, Point point);
int64_t distanceSquared(Point a, Point b);

}  // namespace loom
