/*
 * Attaches a block of motion data to the trailer of a runtime object and carries out timed moves
 * through it. The block holds the values by which the object was placed and, while it moves, a
 * move record; the presence of that record is what counts as moving. Setting a target stores the
 * record, changes the layer and starts the motion task. A step then advances the record and
 * centres the object on its path, and stopping drops the record and gives back the layer. Pausing,
 * saving and restoring act on the same block.
 */
#include "engine/motion/object_motion.h"

#include "core/rectangles.h"
#include "engine/kernel/stored_state.h"
#include "engine/motion/dragging.h"
#include "engine/motion/motion_icon.h"
#include "engine/motion/motion_task.h"
#include "engine/presentation/screen_update.h"
#include "engine/tracking/live_expressions.h"
#include "graphics/paths/path_geometry.h"
#include "platform/base/arithmetic.h"

namespace loom {
namespace {

struct MotionBlock final : ObjectMotion {
    ObjectGeometry geometry;
    std::optional<MoveRecord> move;

    void setPaused(bool paused) override {
        if (move) exMoveRecordPause(*move, paused);
    }

    void objectErasing() override {
        // The record is gone before the release is called, and an object without a move releases
        // nothing.
        if (std::exchange(move, std::nullopt)) exMotionRelease(geometry.owner);
    }

    void save(ByteWriter& out) const override {
        // exRestoreMotion reads these fields in the same order, so a change here needs the same
        // change there.
        writeCourseIcon(out, geometry.owner);
        out.i32(geometry.pathPosition);
        for (const ValueRange range : {geometry.x, geometry.y}) out.f64(range.base).f64(range.end);
        out.u8(move.has_value());
        if (move) writeMoveRecord(out, *move);
    }
};

MotionBlock* blockOf(const DisplayObject& object) {
    const EngineTrailer* trailer = exTrailer(object);
    return trailer ? dynamic_cast<MotionBlock*>(trailer->motion.get()) : nullptr;
}

/// Makes the block when there is none. Null for a display object that is no runtime object.
MotionBlock* editBlock(DisplayObject& object) {
    EngineTrailer* trailer = exTrailer(object);
    // A trailer that already holds another kind of ObjectMotion keeps it, and the cast in blockOf
    // then gives null.
    if (trailer && !trailer->motion) trailer->motion = std::make_unique<MotionBlock>();
    return blockOf(object);
}

/// A moving object is drawn over the background, so that the background need not be painted again.
void exObjectMotionStart(DisplayObject& object) {
    object.beginChange();
    const bool drawsItself = object.layers.has(ScreenLayer::Top) && object.flags.has(ObjectFlag::Opaque);
    if (!drawsItself) object.setLayer(ScreenLayer::Middle);
    exRaiseEvent(RuntimeEvent::Motion, exTrailer(object)->icon);
}

}  // namespace

MotionState exMotionState(const DisplayObject& object) {
    // The drag is asked first, so an object that is dragged while it still has a move counts as
    // dragged.
    if (exDragOf(object)) return MotionState::Dragged;
    return exObjectGetMotionTarget(object) ? MotionState::Moving : MotionState::Idle;
}

ObjectGeometry exObjectGetGeometry(const DisplayObject& object) {
    const MotionBlock* block = blockOf(object);
    // This is a copy. The stored position stays as it was set while the object moves, and the
    // present one is put over it here; a drag along a path comes last and wins over a move.
    ObjectGeometry geometry = block ? block->geometry : ObjectGeometry();
    if (block && block->move) geometry.pathPosition = block->move->current;
    if (const DragConstraint* drag = exDragOf(object); drag && drag->kind == DragConstraint::Kind::OnPath)
        geometry.pathPosition = exDragPathPosition(*drag, rectCenter(object.bounds()));
    return geometry;
}

void exObjectSetGeometry(DisplayObject& object, const ObjectGeometry& geometry) {
    if (MotionBlock* block = editBlock(object)) block->geometry = geometry;
}

MoveRecord* exObjectGetMotionTarget(const DisplayObject& object) {
    MotionBlock* block = blockOf(object);
    return block && block->move ? &*block->move : nullptr;
}

void exObjectSetMotionTarget(DisplayObject& object, MoveRecord move) {
    MotionBlock* block = editBlock(object);
    if (!block) return;
    // The new record is in place before the event is raised. When one move replaces another, the
    // old record comes back from the exchange, and neither the layer nor the event is touched
    // again.
    if (!std::exchange(block->move, std::move(move))) exObjectMotionStart(object);
    exMotionTaskStart();
}

void exObjectMotionStop(DisplayObject& object) {
    const EngineTrailer* trailer = exTrailer(object);
    if (!trailer) return;
    // The record goes before the event, so that whoever asks for the state in answer to it no
    // longer finds a move. An object that is being dragged keeps its present layer.
    if (MotionBlock* block = blockOf(object)) block->move.reset();
    if (!exDragOf(object)) object.setLayer(trailer->createdMode);
    exRaiseEvent(RuntimeEvent::Motion, trailer->icon);
}

bool exObjectPlaceOnPath(DisplayObject& object) {
    MoveRecord* move = exObjectGetMotionTarget(object);
    if (!move) return false;
    // The answer is kept until the object has been placed, so that the last step still puts it
    // where the record says.
    const bool goesOn = exMoveRecordStep(*move);
    const Point center = curvePointAt(move->path, move->current);
    if (center != rectCenter(object.bounds())) exObjectCenterAt(object, center);
    return goesOn;
}

bool exMoveObject(IconId icon, ObjectNumber number, Point center, uint32_t milliseconds,
                  RunningMove running) {
    // Limited before the comparison below, so that it is made with the point really aimed at: an x
    // of 40000 becomes 32767.
    center = {saturate<int16_t>(center.x), saturate<int16_t>(center.y)};
    const std::optional<Point> start = exObjectCenter(icon, number);
    if (!start) return false;
    const bool isThere = *start == center;
    if (!isThere && milliseconds == 0) exClearTransition();
    DisplayObject* object = exFindObject(icon, number);
    if (!object) return false;

    // A new record replaces a running one, so `running` counts only below: for a jump, or for an
    // object that is already there, whatever the time given.
    if (!isThere && milliseconds != 0) {
        MoveRecord move{.duration = milliseconds, .path = exStraightPath(*start, center)};
        stopwatchControl(move.watch, StopwatchOp::Restart);
        exObjectSetMotionTarget(*object, std::move(move));
        return true;
    }
    if (!isThere) {
        object->beginChange();
        exObjectCenterAt(*object, center);
    }
    if (running == RunningMove::Cancel) exObjectMotionStop(*object);
    return true;
}

std::unique_ptr<ObjectMotion> exRestoreMotion(ByteReader& in) {
    auto block = std::make_unique<MotionBlock>();
    // The values in braces are read from left to right, which is the order in which save wrote
    // them.
    block->geometry = {readCourseIcon(in), in.i32(), {in.f64(), in.f64()}, {in.f64(), in.f64()}};
    const bool moves = in.u8() != 0;
    if (moves) block->move = readMoveRecord(in);
    // A block that announces a move but has no readable record is refused as a whole.
    if (!in.ok() || moves != block->move.has_value()) return nullptr;
    return block;
}

}  // namespace loom
