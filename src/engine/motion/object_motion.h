// What a runtime object keeps about where it was put and where it is going. Points are the centres of
// objects. For the icon that last moved one, see `EngineTrailer::lastMover`.
#pragma once

#include "engine/motion/move_record.h"
#include "engine/objects/runtime_object.h"

namespace loom {

enum class MotionState : uint8_t { Moving, Dragged, Idle };
MotionState exMotionState(const DisplayObject& object);

/// What the two ends of a path, a line or a side of an area stand for.
struct ValueRange {
    double base = 0;
    double end = 0;
};

/// The values by which an object was placed.
struct ObjectGeometry {
    IconId owner{};  ///< The Motion or displayed icon whose values these are.
    Fixed pathPosition = 0;
    ValueRange x{};
    ValueRange y{};
};

/// While the object moves, or is dragged along a path, its position on the path is the present one.
ObjectGeometry exObjectGetGeometry(const DisplayObject& object);
void exObjectSetGeometry(DisplayObject& object, const ObjectGeometry& geometry);

/// Null unless the object is moving. It may be changed, and lasts until a script runs.
MoveRecord* exObjectGetMotionTarget(const DisplayObject& object);
/// Replaces any move that is under way.
void exObjectSetMotionTarget(DisplayObject& object, MoveRecord move);
/// Ends a move where the object is, and gives it back the display mode that it was created with.
void exObjectMotionStop(DisplayObject& object);
/// One step of a moving object; false when its move is over or it has none.
bool exObjectPlaceOnPath(DisplayObject& object);

/// Whether a move that takes no time also ends the one that is under way.
enum class RunningMove : bool { Keep, Cancel };
/// Moves an object's centre, at once or with the motion task. False when there is no such object.
bool exMoveObject(IconId icon, ObjectNumber number, Point center, uint32_t milliseconds = 0,
                  RunningMove running = RunningMove::Keep);

/// For `PresentationHooks::restoreMotion`.
std::unique_ptr<ObjectMotion> exRestoreMotion(ByteReader& in);

}  // namespace loom
