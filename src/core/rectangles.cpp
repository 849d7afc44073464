/*
 * Geometry for placing, mapping and dragging rectangles, without any stored state. Mapping treats
 * the two axes apart: `axisMaps` makes an `AxisMap` for each, and a flip is no more than a target
 * whose ends are swapped. The handle functions ask four small predicates which edges a handle
 * moves, so a corner handle answers to two of them and a side handle to one. Those predicates, and
 * the search for the opposite handle, rest on the clockwise order of `ResizeHandle`.
 */
#include "core/rectangles.h"

#include <algorithm>
#include <utility>

#include "platform/base/arithmetic.h"

namespace loom {
namespace {

using enum ResizeHandle;

// `Left` is the last value while `TopLeft` is the first, so this side cannot be tested as a range
// like the other three.
bool movesLeft(ResizeHandle handle) { return handle == TopLeft || handle == Left || handle == BottomLeft; }
bool movesRight(ResizeHandle handle) { return handle >= TopRight && handle <= BottomRight; }
bool movesTop(ResizeHandle handle) { return handle >= TopLeft && handle <= TopRight; }
bool movesBottom(ResizeHandle handle) { return handle >= BottomRight && handle <= BottomLeft; }

/// Unlike `std::clamp`, it takes bounds in the wrong order; `low` then wins.
int keepWithin(int value, int low, int high) { return std::max(std::min(value, high), low); }

/// One axis of a mapping between two frames. Each end maps exactly onto its counterpart.
struct AxisMap {
    int fromStart, fromEnd, toStart, toEnd;

    // Distances are signed, and `to` is negative for a flipped axis. An empty source frame has no
    // ratio: the distance is then multiplied by the target's length, or kept when that is 0 as
    // well.
    int scaled(int distance) const {
        const int from = wrapSub(fromEnd, fromStart);
        const int to = wrapSub(toEnd, toStart);
        if (from != 0) return mulDiv(distance, to, from);
        return to != 0 ? wrapMul(distance, to) : distance;
    }
    int byStart(int value) const { return wrapAdd(toStart, scaled(wrapSub(value, fromStart))); }
    int byEnd(int value) const { return wrapAdd(toEnd, scaled(wrapSub(value, fromEnd))); }
};

// With 0 to 100 flipped onto 0 to 50, the target runs from 50 to 0, so 40 scales to -20 and lands
// on 30.
std::pair<AxisMap, AxisMap> axisMaps(const Rect& from, Rect to, Flips flips) {
    if (flips.has(Flip::Horizontal)) std::swap(to.left, to.right);
    if (flips.has(Flip::Vertical)) std::swap(to.top, to.bottom);
    return {{from.left, from.right, to.left, to.right}, {from.top, from.bottom, to.top, to.bottom}};
}

}  // namespace

Point rectCenter(const Rect& rect) {
    // The sum is made in 64 bits, as two large coordinates can overflow an `int`. Edges -3 and 0
    // give -1.
    return {int((int64_t(rect.left) + rect.right) / 2), int((int64_t(rect.top) + rect.bottom) / 2)};
}

Rect rectCenterAt(Point center, const Rect& rect) { return rect.moved(center - rectCenter(rect)); }

Rect rectCentered(Size size, const Rect& within) {
    // A width of 10 within 15 leaves 2 on the left and 3 on the right; 15 within 10 sticks out by
    // the same amounts.
    return Rect::at(
        {within.left + (within.width() - size.width) / 2, within.top + (within.height() - size.height) / 2},
        size);
}

bool rectsOverlap(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

Rect rectClampInto(const Rect& bounds, const Rect& rect) {
    return {keepWithin(rect.left, bounds.left, bounds.right), keepWithin(rect.top, bounds.top, bounds.bottom),
            keepWithin(rect.right, bounds.left, bounds.right),
            keepWithin(rect.bottom, bounds.top, bounds.bottom)};
}

Rect rectKeepInside(const Rect& rect, const Rect& bounds) {
    // For a rectangle wider than the bounds the upper limit falls below `bounds.left`, and
    // `keepWithin` then lets the left edge win.
    return rect.movedTo({keepWithin(rect.left, bounds.left, bounds.right - rect.width()),
                         keepWithin(rect.top, bounds.top, bounds.bottom - rect.height())});
}

Point pointMapFlip(Point point, const Rect& from, const Rect& to, Flips flips) {
    const auto [x, y] = axisMaps(from, to, flips);
    return {x.byStart(point.x), y.byStart(point.y)};
}

Rect rectMapFlip(const Rect& rect, const Rect& from, const Rect& to, Flips flips) {
    const auto [x, y] = axisMaps(from, to, flips);
    // Left and top are measured from the start of the frame and right and bottom from its end, so
    // a rectangle equal to `from` gives exactly `to`, whatever the rounding. `Rect::between` puts
    // corners that a flip has exchanged in order.
    return Rect::between({x.byStart(rect.left), y.byStart(rect.top)},
                         {x.byEnd(rect.right), y.byEnd(rect.bottom)});
}

Flips rectHandleFlip(Point dragged, ResizeHandle handle, Point opposite) {
    Flips flips;
    // A handle that moves the left edge has turned the object over once it is right of the fixed
    // point: `TopLeft` dragged to 120 with `opposite.x` at 100 flips horizontally.
    flips.set(Flip::Horizontal,
              dragged.x != 0 && (dragged.x > opposite.x ? movesLeft(handle) : movesRight(handle)));
    flips.set(Flip::Vertical,
              dragged.y != 0 && (dragged.y < opposite.y ? movesBottom(handle) : movesTop(handle)));
    return flips;
}

ResizeHandle rectOppositeHandle(ResizeHandle handle) {
    constexpr int kHalfTurn = 4;
    if (handle < TopLeft || handle > Left) return None;
    // Values 1 to 4 pair with 5 to 8, as `TopLeft` with `BottomRight`. `None` is turned away
    // above, since adding 4 would make it a real handle.
    return ResizeHandle(handle < BottomRight ? raw(handle) + kHalfTurn : raw(handle) - kHalfTurn);
}

Point rectHandleEdges(const Rect& rect, ResizeHandle handle) {
    Point moved;
    if (movesLeft(handle)) moved.x = rect.left;
    if (movesRight(handle)) moved.x = rect.right;
    if (movesTop(handle)) moved.y = rect.top;
    if (movesBottom(handle)) moved.y = rect.bottom;
    return moved;
}

Rect rectDragHandle(const Rect& rect, ResizeHandle handle, Point point, Size least) {
    Rect dragged = rect;
    // The limit comes from the edge that stays in `rect`. With right at 50 and a least width of 8,
    // dragging the left edge to 60 stops it at 42.
    if (movesLeft(handle)) dragged.left = std::min(point.x, rect.right - least.width);
    if (movesRight(handle)) dragged.right = std::max(point.x, rect.left + least.width);
    if (movesTop(handle)) dragged.top = std::min(point.y, rect.bottom - least.height);
    if (movesBottom(handle)) dragged.bottom = std::max(point.y, rect.top + least.height);
    return dragged;
}

ResizeHandle pointQuadrant(Point origin, Point point) {
    // The answer is where `origin` lies, not `point`: from (0, 0) to (5, -3) the origin is
    // `BottomLeft`.
    if (point.y >= origin.y) return point.x >= origin.x ? TopLeft : TopRight;
    return point.x >= origin.x ? BottomLeft : BottomRight;
}

int64_t distanceSquared(Point a, Point b) {
    // Widened before squaring, because the square of a difference beyond 46340 does not fit 32
    // bits.
    const int64_t dx = wrapSub(b.x, a.x);
    const int64_t dy = wrapSub(b.y, a.y);
    return dx * dx + dy * dy;
}

}  // namespace loom
