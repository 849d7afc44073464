#include "engine/transitions/transition_timer.h"

#include "core/input/input_queries.h"
#include "graphics/screen/host.h"
#include "platform/system/clock.h"
#include "platform/windows/message_queue.h"

namespace loom {
namespace {

/// So that Esc is noticed also in a long wait.
constexpr uint64_t kLongestSleepMs = 15;

}  // namespace

bool transUserCancels() {
    if (screenHooks().pollSound) screenHooks().pollSound();
    // Another key that waits in the queue would hide an Esc behind it.
    return utilEscPressed({}) || isKeyDownNow(VirtualKey::Escape);
}

TransitionTimer::TransitionTimer(int durationMs, int steps)
    : start_(tickCount64()), lastStepAt_(start_), durationMs_(durationMs), steps_(std::max(steps, 1)) {}

bool TransitionTimer::waitForStep() {
    uint64_t now = tickCount64();
    // The wait ends early by what drawing takes, so that the step is on the screen when it is due. Before the
    // first step nothing has been drawn to tell.
    const uint64_t drawingTime = step_ == 0 ? 0 : 2 * (now - lastStepAt_);
    const uint64_t due = start_ + uint64_t(durationMs_) * ++step_ / steps_;

    // Looking at the queue also presents the window, which is too slow to do for each of many small cells.
    if ((step_ == 1 || now != lastStepAt_) && transUserCancels()) return false;
    for (now = tickCount64(); now + drawingTime < due; now = tickCount64()) {
        sleepPresenting(int(std::min(due - drawingTime - now, kLongestSleepMs)));
        if (transUserCancels()) return false;
    }
    lastStepAt_ = tickCount64();
    return true;
}

}  // namespace loom
