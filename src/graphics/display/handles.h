#pragma once

// The handles by which a selected object is resized.

#include <cstdint>
#include <optional>

#include "core/rectangles.h"
#include "graphics/shapes/handle_box.h"

namespace loom {

/// The part of an object that the pointer is on. Kinds may use the numbers between `LineEnd` and
/// `FirstVertex` for parts of their own.
enum class ObjectHandle : int32_t {
    Body = -1,
    None,
    TopLeft,
    Top,
    TopRight,
    Right,
    BottomRight,
    Bottom,
    BottomLeft,
    Left,
    LineStart,
    LineEnd,
    FirstVertex = 19,  ///< Of a polygon; the others follow.
    Corner = 19,       ///< Of a rounded rectangle.
};

/// How far a handle reaches beyond the bounds.
inline constexpr int kHandleReach = kHandleBoxReach;

// The handles on the bounds have the numbers of their `ResizeHandle`.
static_assert(raw(ObjectHandle::TopLeft) == raw(ResizeHandle::TopLeft) &&
              raw(ObjectHandle::Left) == raw(ResizeHandle::Left));

constexpr ResizeHandle resizeHandleOf(ObjectHandle handle) {
    const bool onBounds = handle >= ObjectHandle::TopLeft && handle <= ObjectHandle::Left;
    return onBounds ? ResizeHandle(raw(handle)) : ResizeHandle::None;
}

constexpr ObjectHandle vertexHandle(size_t index) {
    return ObjectHandle(raw(ObjectHandle::FirstVertex) + int32_t(index));
}

constexpr std::optional<size_t> vertexOf(ObjectHandle handle) {
    if (handle < ObjectHandle::FirstVertex) return std::nullopt;
    return raw(handle) - raw(ObjectHandle::FirstVertex);
}

/// The four corners, and the middles of the sides that are longer than 10 pixels.
void dispDrawHandles(Dc dc, const Rect& rect, HandleFill fill);
ObjectHandle dispHandleAt(const Rect& rect, Point point);

}  // namespace loom
