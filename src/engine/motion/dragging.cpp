/*
 * Keeps a table of the objects being dragged, each with a constraint that turns a mouse position
 * into a centre for the object. exDragStart ends a timed move and enters the object, exDragMoveTo
 * shifts all entries, and exDragEndAll settles them and empties the table. The table holds ids
 * rather than objects, so an object may vanish during a drag. exDragPutBack works apart from the
 * table: it starts an ordinary timed move and blocks until that is over.
 */
#include "engine/motion/dragging.h"

#include <map>

#include "core/rectangles.h"
#include "engine/executors/video_host.h"
#include "engine/menubar/menu_bar.h"
#include "engine/motion/motion_icon.h"
#include "engine/motion/motion_task.h"
#include "engine/motion/positioning.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/screen_update.h"
#include "engine/tracking/live_expressions.h"
#include "graphics/paths/path_geometry.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/system/clock.h"
#include "platform/windows/message_queue.h"
#include "storage/icons/icon_info.h"

namespace loom {
namespace {

std::map<DisplayObjectId, DragConstraint> drags;

/// The dragged objects that are still there.
std::vector<DisplayObjectPtr> draggedObjects() {
    // The pointers keep the objects alive for the caller's loop, whose events and screen changes
    // could otherwise destroy one.
    std::vector<DisplayObjectPtr> objects;
    for (const auto& [id, constraint] : drags) {
        if (DisplayObject* object = exFindObjectById(id)) objects.push_back(object->shared_from_this());
    }
    return objects;
}

/// Where the centre of an object of that size keeps it in the window, and below the menu bar.
Rect centresOnScreen(Size size) {
    Rect room = screenRectToLogical(screenClientRect());
    if (smenuBarShown()) room.top += smenuBarHeight();
    // Half the size, rounded down, is kept from the left and the rest from the right: a width of 5
    // in a room from 0 to 100 gives centres from 2 to 97.
    return {room.left + size.width / 2, room.top + size.height / 2, room.right - (size.width + 1) / 2,
            room.bottom - (size.height + 1) / 2};
}

void holdToPath(DragConstraint& constraint, IconId icon, Point center) {
    constraint.path = curveImport(iconPropView(icon, PropertyTag::MotionPath));
    // An icon without a path leaves the object free to go anywhere.
    if (constraint.path.count() == 0) return;
    constraint.kind = DragConstraint::Kind::OnPath;
    constraint.segment = curveNearestSegment(constraint.path, center).segment;
}

void holdToArea(DragConstraint& constraint, const std::optional<Rect>& area) {
    if (!area) return;
    constraint.kind = DragConstraint::Kind::InArea;
    constraint.area = *area;
}

/// Ends the object's timed move, and gives its geometry the values of its own path or area.
void takeFromMotion(DisplayObject& object, const DragConstraint& constraint) {
    const DisplayObjectPtr alive = object.shared_from_this();
    // The owner in the object's geometry must still name the motion when exMotionInterrupt looks
    // for it, so the new owner is written only after that call.
    ObjectGeometry geometry = exObjectGetGeometry(object);
    exMotionInterrupt(object);
    const IconId icon = exTrailer(object)->icon;
    if (constraint.kind != DragConstraint::Kind::Free && geometry.owner != icon &&
        iconGetInfo(icon, sel::kMovable) == Movable::WithinPositioning)
        geometry = {icon, geometry.pathPosition, exValueRangeX(icon), exValueRangeY(icon)};
    exObjectSetGeometry(object, geometry);
}

}  // namespace

Point exDragConstrain(DragConstraint& constraint, Point mouse) {
    Point center = mouse + constraint.offset;
    if (constraint.kind == DragConstraint::Kind::OnPath) {
        const FollowedPlace place = curveNearestPoint(constraint.path, center, constraint.segment);
        center = place.point;
        constraint.segment = place.segment;
        // Later steps do not clear it here, even when the object goes back along the path.
        constraint.atEnd |= place.reach == PathReach::PastEnd;
    } else if (constraint.kind == DragConstraint::Kind::InArea) {
        const Rect& area = constraint.area;
        // An object larger than its room has left beyond right, and the outer min then wins. A
        // width of 120 in a room from 0 to 100 gives 60 and 40, so the centre is held at 40.
        center = {std::min(std::max(center.x, area.left), area.right),
                  std::min(std::max(center.y, area.top), area.bottom)};
    }
    if (constraint.afterDrag) constraint.afterDrag(constraint);
    return center;
}

Fixed exDragPathPosition(const DragConstraint& constraint, Point point) {
    return curvePositionOf(constraint.path, point, constraint.segment);
}

DragConstraint exMovableConstraint(const DisplayObject& object, Point grab) {
    const Point center = rectCenter(object.bounds());
    // Grabbed at (45, 42) with its centre at (50, 40), the object gets the offset (5, -2). The
    // mouse at (60, 50) then puts the centre at (65, 48), and nothing jumps at the first step.
    DragConstraint constraint{.offset = center - grab};
    const EngineTrailer* trailer = exTrailer(object);
    if (!trailer || trailer->number != ObjectNumber::Content) return constraint;

    const IconId icon = trailer->icon;
    const Movable movable = iconGetInfo(icon, sel::kMovable);
    const Positioning positioning = iconGetInfo(icon, sel::kPositioning);
    if (movable == Movable::OnScreen) {
        holdToArea(constraint, centresOnScreen(object.bounds().size()));
    } else if (movable == Movable::WithinPositioning && positioning == Positioning::OnPath) {
        holdToPath(constraint, icon, center);
    } else if (movable == Movable::WithinPositioning && positioning == Positioning::InArea) {
        holdToArea(constraint, iconPropGetRect(icon, PropertyTag::MotionLine));
        constraint.area = constraint.area.normalized();
    }
    return constraint;
}

void exDragStart(DisplayObject& object, DragConstraint constraint) {
    const EngineTrailer* trailer = exTrailer(object);
    if (!trailer) return;
    takeFromMotion(object, constraint);
    drags[object.id()] = std::move(constraint);
    object.beginChange();
    // Above the buffered background, moving it costs only its own area.
    if (object.layers == ScreenLayer::Background) object.setLayer(ScreenLayer::Middle);
    exRaiseEvent(RuntimeEvent::Motion, trailer->icon);
}

const DragConstraint* exDragOf(const DisplayObject& object) {
    const auto found = drags.find(object.id());
    return found != drags.end() ? &found->second : nullptr;
}

void exDragMoveTo(Point mouse) {
    exClearTransition();
    for (const DisplayObjectPtr& object : draggedObjects()) {
        // An event raised for one object may have ended the drag of another. Indexing the map for
        // that one would add a free constraint.
        if (exDragOf(*object)) exObjectCenterAt(*object, exDragConstrain(drags[object->id()], mouse));
    }
    exMotionTask();  // other objects keep moving
}

void exDragEndAll() {
    for (const DisplayObjectPtr& object : draggedObjects()) {
        const EngineTrailer& trailer = *exTrailer(*object);
        exObjectSetGeometry(*object, exObjectGetGeometry(*object));  // it stays where it is on its path
        if (object->layers == ScreenLayer::Middle) object->setLayer(trailer.createdMode);
        exRaiseEvent(RuntimeEvent::Motion, trailer.icon);
    }
    exDragForgetAll();
}

void exDragForgetAll() { drags.clear(); }

void exDragPutBack(DisplayObject& dropped) {
    const Point center = rectCenter(dropped.savedBounds());
    constexpr int64_t kPixelsPerSecond = 1500;
    // The object may vanish during the glide, so the loop looks it up by this copied reference
    // each time.
    const IconObjectRef ref = exTrailer(dropped)->ref();
    const int distance = exStraightPath(rectCenter(dropped.bounds()), center).length;
    // 300 pixels take 300 * 1000 / 1500 = 200 milliseconds.
    exMoveObject(ref.icon, ObjectNumber(ref.object), center,
                 int64_t(distance) * kMillisecondsPerSecond / kPixelsPerSecond);
    const auto isGliding = [ref] {
        const DisplayObject* object = exFindObject(ref);
        return object && exObjectGetMotionTarget(*object);
    };
    // Each turn makes a motion pass and paints it, so other moves go on as well. The loop also
    // ends when the object vanishes.
    while (isGliding()) {
        sleepPresenting(kMotionPassInterval);
        exMotionTask();
        exUpdateScreen();
    }
}

void exObjectMoveTo(DisplayObject& object, Point corner) {
    if (corner == object.bounds().topLeft()) return;
    object.invalidate();
    object.setBounds(object.bounds().movedTo(corner));
    object.invalidate();
    if (const EngineTrailer* trailer = exTrailer(object)) {
        exRaiseEvent(RuntimeEvent::Display, trailer->icon);
        vdoOverlayRect(trailer->icon);
    }
}

void exObjectCenterAt(DisplayObject& object, Point center) {
    // Shifts the corner by as much as the centre has to move, so rounding in rectCenter cannot
    // make an object creep when it is centred where it already is.
    exObjectMoveTo(object, object.bounds().topLeft() + center - rectCenter(object.bounds()));
}

}  // namespace loom
