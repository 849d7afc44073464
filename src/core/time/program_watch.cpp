/*
 * Polls a started program from a timer task that finishes once the program has ended or the watch
 * time is over.
 */
#include "core/time/program_watch.h"

#include "core/time/timer_tasks.h"
#include "platform/system/clock.h"

namespace loom {
namespace {

constexpr uint32_t kPollMs = 200;

}  // namespace

void taskWatchProgramEnd(ProcessId program, uint64_t watchMs, std::function<void(int status)> failed) {
    const uint64_t giveUpAt = tickCount64() + watchMs;
    taskAdd({.callback =
                 [program, giveUpAt, failed = std::move(failed)](TimerTask&) {
                     // The status is read before the deadline is tested, so a failure found at the
                     // last poll is still reported.
                     const std::optional<int> status = processExitStatus(program);
                     if (status && *status != 0) failed(*status);
                     return status || tickCount64() >= giveUpAt ? TaskResult::Finish : TaskResult::Keep;
                 },
             .interval = kPollMs});
}

}  // namespace loom
