// A Motion icon moves an object of another icon.
#pragma once

#include "engine/motion/object_motion.h"
#include "lang/values/value.h"
#include "storage/icons/icon_options.h"
#include "storage/icons/icon_properties.h"

namespace loom {

/// `PropertyTag::MovedObject`.
struct MovedObject {
    IconObjectRef object{};  ///< Its icon is the null id when there is none.
    Point corner{};          ///< Where Direct to Point takes its top left corner, without expressions.
};
MovedObject exMovedObject(IconId motion);
Error exSetMovedObject(IconId motion, const MovedObject& moved);

/// In milliseconds, for a time in seconds or a rate in seconds per inch over the way that `move` has to go.
uint32_t exMotionDuration(MotionTiming timing, double timeOrRate, const MoveRecord& move);

/// Carries the icon out, and answers whether the flow waits for it.
bool exMotionRun(IconId motion);
/// Its move has ended.
void exMotionFinished(IconId motion);
/// Ends a move that is under way where the object is, as if it had arrived.
void exMotionInterrupt(DisplayObject& object);
/// Ends every wait for its move, which is over or will never be.
void exMotionRelease(IconId motion);
/// One of its live expressions has a new value.
void exMotionTrackerChanged(IconId motion, PropertyTag tag, const Value& value);

}  // namespace loom
