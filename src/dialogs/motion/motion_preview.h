#pragma once

#include "core/time/timer_tasks.h"
#include "dialogs/positioning/placed_object.h"

namespace loom {

/// One run of a Motion icon while the piece is paused. The dialog stays usable meanwhile, and the object
/// stops where it is when the preview is destroyed.
class MotionPreview {
public:
    /// Takes the object back to its start and sets it going.
    MotionPreview(IconId motion, PlacedObject& object);
    ~MotionPreview();
    MotionPreview(const MotionPreview&) = delete;
    MotionPreview& operator=(const MotionPreview&) = delete;

private:
    IconObjectRef moved_;
    TaskId task_ = TaskId::None;
};

}  // namespace loom
