/*
 * Places the resize handles around a rectangle, draws them and finds the one under a point.
 * Drawing and hit testing take their places from the same list, built anew for each call, so a
 * handle can be grabbed where it is seen.
 */
#include "graphics/display/handles.h"

#include <vector>

namespace loom {
namespace {

/// A side of this length or less has no handle in its middle.
constexpr int kShortSide = 10;

struct PlacedHandle {
    ObjectHandle handle;
    Point center;
};

/// In the order in which they win where they overlap.
std::vector<PlacedHandle> handlesOf(const Rect& rect) {
    using enum ObjectHandle;
    const Point middle = rectCenter(rect);
    std::vector<PlacedHandle> handles = {{TopLeft, {rect.left, rect.top}},
                                         {BottomLeft, {rect.left, rect.bottom}},
                                         {TopRight, {rect.right, rect.top}},
                                         {BottomRight, {rect.right, rect.bottom}}};
    // A side of exactly 10 pixels still gets corners only; from 11 on the middles are added. They
    // come after the corners, so a corner wins where the boxes overlap.
    if (rect.width() > kShortSide) {
        handles.push_back({Top, {middle.x, rect.top}});
        handles.push_back({Bottom, {middle.x, rect.bottom}});
    }
    if (rect.height() > kShortSide) {
        handles.push_back({Left, {rect.left, middle.y}});
        handles.push_back({Right, {rect.right, middle.y}});
    }
    return handles;
}

}  // namespace

void dispDrawHandles(Dc dc, const Rect& rect, HandleFill fill) {
    for (const PlacedHandle& placed : handlesOf(rect)) drawHandleBox(dc, placed.center, fill);
}

ObjectHandle dispHandleAt(const Rect& rect, Point point) {
    for (const PlacedHandle& placed : handlesOf(rect)) {
        // The first match ends the search.
        if (handleBoxAround(placed.center).contains(point)) return placed.handle;
    }
    return ObjectHandle::None;
}

}  // namespace loom
