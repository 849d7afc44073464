#pragma once

// Runtime objects that follow the mouse: freely, along a path or within an area.

#include <functional>

#include "core/ids.h"
#include "graphics/display/display_object.h"
#include "graphics/paths/motion_path.h"

namespace loom {

struct DragConstraint {
    enum class Kind : uint8_t { Free, OnPath, InArea };

    Kind kind = Kind::Free;
    Point offset{};  ///< From the mouse to the object's centre.
    Rect area{};     ///< Where the centre may be, all four edges included.
    MotionPath path{};
    int segment = 1;     ///< Of the path, where the centre is.
    bool atEnd = false;  ///< It has reached the path's end.
    /// After each step; it may change the constraint for the next.
    std::function<void(DragConstraint&)> afterDrag{};
};

/// Where the centre goes for a place of the mouse.
Point exDragConstrain(DragConstraint& constraint, Point mouse);
/// How far along the path a point of the current segment lies.
Fixed exDragPathPosition(const DragConstraint& constraint, Point point);

/// What the icon's Movable option allows for an object that is grabbed at the point.
DragConstraint exMovableConstraint(const DisplayObject& object, Point grab);

/// The object's `savedBounds` are where the drag began.
void exDragStart(DisplayObject& object, DragConstraint constraint);
/// Null unless the object is being dragged.
const DragConstraint* exDragOf(const DisplayObject& object);
void exDragMoveTo(Point mouse);
void exDragEndAll();
/// For a new run: no object is touched.
void exDragForgetAll();
/// Glides an object back to where its drag began, and returns when it has arrived.
void exDragPutBack(DisplayObject& dropped);

/// Moves an object's top left corner there, and has that painted.
void exObjectMoveTo(DisplayObject& object, Point corner);
void exObjectCenterAt(DisplayObject& object, Point center);

}  // namespace loom
