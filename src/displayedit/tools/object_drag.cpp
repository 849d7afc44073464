/*
 * Moves or resizes the selected objects in a drag. The constructor notes their bounds, and each
 * mouse move computes the change afresh from those bounds and the pressed point, so that snapping
 * and constraints never add up. `showOutlines` draws only a preview, `moveObjects` changes the
 * objects themselves, and `finish` settles the result and closes the undo step.
 */
#include "displayedit/tools/object_drag.h"

#include "displayedit/commands/grid.h"
#include "displayedit/objects/editable_objects.h"
#include "displayedit/objects/edited_image.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/palettes/toolbox.h"
#include "displayedit/tools/constraints.h"

namespace loom {
namespace {

bool movesOnlyWidth(ObjectHandle handle) {
    return handle == ObjectHandle::Left || handle == ObjectHandle::Right;
}
bool movesOnlyHeight(ObjectHandle handle) {
    return handle == ObjectHandle::Top || handle == ObjectHandle::Bottom;
}

}  // namespace

ObjectDrag::ObjectDrag(DisplayObjectId grabbed, ObjectHandle handle, Point start)
    : grabbed_(grabbed), handle_(handle), start_(start) {
    // The end of a line, a vertex and a corner mean nothing to the other objects.
    const bool forAll = handle == ObjectHandle::Body || resizeHandleOf(handle) != ResizeHandle::None;
    for (const DisplayObjectPtr& object : tbSelectedAnywhere()) {
        if (!forAll && object->id() != grabbed) continue;
        // Must come before the first change, while the object still has the geometry that undo is
        // to bring back.
        tbUndoRecordGeometry(*object);
        objects_.push_back({object, object->bounds()});
    }
}

BoundsChange ObjectDrag::changeOf(const Dragged& dragged, const ToolEvent& event) const {
    if (resizeHandleOf(handle_) != ResizeHandle::None) return resized(dragged, event);
    const ResizeRules rules = dragged.object->resizeRules(handle_);
    // An object that is always constrained is so only when reshaped; moving its body is free
    // unless Shift is held.
    const bool constrained = event.shift || (rules.alwaysConstrained && handle_ != ObjectHandle::Body);
    const Point point =
        constrained ? constrainAngle(rules.anchor.value_or(start_), event.point) : event.point;
    // Pressed at (10, 10) and now at (14, 13), the body moves by (4, 3). For a vertex or the end
    // of a line the rectangle stays as it was, and the handle and point carry the change.
    return {dragged.start.moved(handle_ == ObjectHandle::Body ? point - start_ : Point()), handle_, point};
}

/// The handle snaps to the grid, and the mouse keeps its distance from it.
BoundsChange ObjectDrag::resized(const Dragged& dragged, const ToolEvent& event) const {
    const Rect& start = dragged.start;
    const ResizeHandle handle = resizeHandleOf(handle_);
    const Point anchor = rectHandleEdges(start, rectOppositeHandle(handle));
    // A handle that snaps to x = 100, pressed at 110 and dragged to 130, goes to 100 + 130 - 110 =
    // 120.
    Point point = tbSnapPoint(rectHandleEdges(start, handle)) + event.point - start_;
    // The side handles return before the constraints, so Shift has no effect on them and the other
    // dimension keeps its starting value.
    if (movesOnlyWidth(handle_))
        return {Rect::between({anchor.x, start.top}, {point.x, start.bottom}), handle_, {point.x, 0}};
    if (movesOnlyHeight(handle_))
        return {Rect::between({start.left, anchor.y}, {start.right, point.y}), handle_, {0, point.y}};

    const ResizeRules rules = dragged.object->resizeRules(handle_);
    if (event.shift || rules.alwaysConstrained) {
        const bool byAngle = rules.constraint == ResizeRules::Constraint::Angles;
        // The proportions are those at the start of the drag, not the current ones. An empty
        // starting size leaves the point unconstrained.
        point = byAngle ? constrainAngle(anchor, point) : constrainProportions(anchor, point, start.size());
    }
    return {Rect::between(anchor, point), handle_, point};
}

void ObjectDrag::showGrabbed(const ToolEvent& event) const {
    for (const Dragged& dragged : objects_) {
        // With several objects selected, each has its own rectangle, but only the grabbed one is
        // reported.
        if (dragged.object->id() == grabbed_) tbShowSize(changeOf(dragged, event).rect);
    }
}

void ObjectDrag::showOutlines(const ToolEvent& event) const {
    showGrabbed(event);
    showRubberBand([&](Dc dc) {
        for (const Dragged& dragged : objects_) {
            const BoundsChange change = changeOf(dragged, event);
            dragged.object->drawOutline(dc, change, change.rect, rubberBandStyle({}));
        }
    });
}

void ObjectDrag::moveObjects(const ToolEvent& event) const {
    // The outline goes before the objects change beneath it.
    hideRubberBand();
    showGrabbed(event);
    for (const Dragged& dragged : objects_) {
        // Invalidated before and after the change, so that both the old and the new place are
        // repainted.
        dragged.object->invalidate();
        dragged.object->reshape(changeOf(dragged, event));
        dragged.object->invalidate();
    }
}

void ObjectDrag::finish() const {
    hideRubberBand();
    for (const Dragged& dragged : objects_) {
        // An image shown as-is is resized only once the author lets it become scaled.
        if (!tbImageMayResize(*dragged.object, dragged.start, dragged.object->bounds())) {
            dragged.object->invalidate();
            dragged.object->setBounds(dragged.start);
            dragged.object->invalidate();
        }
        // Comes after the possible return to the old size, so that it works on the final bounds.
        tbEndGeometryChange(*dragged.object);
    }
    tbUndoCloseStep();
}

}  // namespace loom
