/*
 * Moves a motion icon's object back to its start, sets it going and keeps it moving through a
 * timer task for as long as the object exists, has a motion target and the motion pass asks for
 * more. The constructor resets the object, starts the motion and only then adds the task; the
 * destructor removes the task and interrupts the motion. In between, the object is known only by
 * its reference and is looked up anew, so it may vanish meanwhile.
 */
#include "dialogs/motion/motion_preview.h"

#include "engine/motion/motion_icon.h"
#include "engine/motion/motion_task.h"
#include "engine/motion/placement.h"
#include "engine/motion/positioning.h"
#include "engine/presentation/screen_update.h"

namespace loom {
namespace {

void animResetObject(IconId motion, PlacedObject& object) {
    const MotionPath path = hasPath(placementOf(motion)) ? exIconPath(motion) : MotionPath();
    path.points.empty() ? object.goHome() : object.moveTo(path.points.front().at);
    if (DisplayObject* moved = object.find()) {
        exObjectSetGeometry(*moved, {});
        exUpdateScreen();
    }
}

/// Its condition could keep the object from moving at all, or from ever stopping.
void runWithoutCondition(IconId motion) {
    // The condition is copied out before the delete because a view owns no bytes; the copy puts it
    // back once the motion has started.
    const ByteView stored = iconPropView(motion, PropertyTag::MotionWhen);
    const Bytes condition(stored.begin(), stored.end());
    (void)iconPropDelete(motion, PropertyTag::MotionWhen);
    exMotionRun(motion);
    if (!condition.empty()) (void)iconPropSet(motion, PropertyTag::MotionWhen, condition);
}

TaskResult step(IconObjectRef moved) {
    const DisplayObject* object = exFindObject(moved);
    return object && exObjectGetMotionTarget(*object) && exMotionTask() ? TaskResult::Keep
                                                                        : TaskResult::Finish;
}

}  // namespace

MotionPreview::MotionPreview(IconId motion, PlacedObject& object) : moved_(object.ref()) {
    animResetObject(motion, object);
    runWithoutCondition(motion);
    task_ = taskAdd({.callback = [moved = moved_](TimerTask&) { return step(moved); },
                     .interval = kTaskLead + kMotionPassInterval,
                     .data = {}});
}

MotionPreview::~MotionPreview() {
    // With the task removed first, no further pass can follow the interruption.
    taskRemove(task_);
    if (DisplayObject* object = exFindObject(moved_)) exMotionInterrupt(*object);
}

}  // namespace loom
