/*
 * Makes one pass at a time over the objects, advancing their moves and animations, and keeps the
 * tempo. Moves are placed at each pass, whereas animations are told whether a tempo step is due.
 */
#include "engine/motion/motion_task.h"

#include <algorithm>

#include "components/notify/notifications.h"
#include "core/time/timer_tasks.h"
#include "engine/motion/motion_icon.h"
#include "engine/state/runtime_tasks.h"
#include "engine/variables/variables.h"
#include "lang/values/conversion.h"
#include "platform/system/clock.h"

namespace loom {
namespace {

struct Tempo {
    std::optional<uint32_t> period;
    int64_t nextStep = 0;
} tempo;

bool takeTempoStep() {
    const auto now = int64_t(tickCount64());
    if (!tempo.period || now < tempo.nextStep) return false;
    // Counted from now, so late steps are not made up for: with a period of 66, a step due at 100
    // but taken at 105 puts the next at 171.
    tempo.nextStep = now + *tempo.period;
    return true;
}

/// Answers whose move it was.
IconId endMove(DisplayObject& object) {
    const ObjectGeometry reached = exObjectGetGeometry(object);
    exObjectSetGeometry(object, reached);
    exObjectMotionStop(object);
    return reached.owner;
}

}  // namespace

void exMotionTaskStart() { exTaskAdd(RuntimeTaskKind::Motion, {}, 0, kTaskLead + kMotionPassInterval); }

bool exMotionTask() {
    const bool stepDue = takeTempoStep();
    // Plug-ins that take steps hear of each one, paced by the tempo.
    if (stepDue) kovNotify(NotifyKind::Timer);
    bool active = kovNotifyHasClients(NotifyKind::Timer);
    // A Motion icon whose object changed during a move may finish two moves in one pass; it is finished once.
    std::vector<IconId> finished;
    exForEachObject([&](DisplayObject& object, EngineTrailer& trailer) {
        if (exObjectGetMotionTarget(object)) {
            active = true;
            if (!exObjectPlaceOnPath(object)) {
                const IconId motion = endMove(object);
                if (std::find(finished.begin(), finished.end(), motion) == finished.end())
                    finished.push_back(motion);
            }
        }
        if (trailer.animation != 0) {
            const bool ended = object.animate(stepDue);
            if (ended) exObjectSetTimer(object, 0);
            // An object that only waits for its media does not keep the task going, but one whose
            // animation has just ended counts for this pass.
            active = active || ended || !object.awaitsItsMedia();
        }
    });
    // Finishing sets layers and ends waits, so it is left until the walk over the objects is done.
    for (const IconId motion : finished) exMotionFinished(motion);
    return active;
}

std::optional<uint32_t> exTempoPeriod(double stepsPerSecond) {
    // Written so that not-a-number counts as off, like zero and below.
    if (!(stepsPerSecond > 0)) return std::nullopt;
    return uint32_t(std::min(kMillisecondsPerSecond / stepsPerSecond, double(UINT32_MAX)));
}

// The time of the next step falls back to 0, so a new tempo takes its first step at the next pass.
void exApplyGlobalTempo() { tempo = {exTempoPeriod(valueToReal(exVarGet(SysVar::GlobalTempo)))}; }

}  // namespace loom
