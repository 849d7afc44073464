/*
 * Jumps to a target icon once a set time has passed without input. It needs both a target and a
 * limit above zero; with them, exTimeOutClockStart adds a clock task and starts a stopwatch, which
 * exTimeOutNoteInput restarts. exTimeOutPoll compares the two, and on expiry clears the setting
 * before it jumps, so a time-out happens once until it is set again.
 */
#include "engine/input/time_out.h"

#include <algorithm>

#include "engine/controls/clocks.h"
#include "engine/kernel/call_stack.h"
#include "engine/kernel/flow_jumps.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/stored_state.h"
#include "engine/run/host.h"
#include "engine/run/run.h"
#include "engine/run/runtime_module.h"
#include "engine/state/runtime_tasks.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/base/not_built.h"
#include "platform/system/clock.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

constexpr size_t kDescriptorSize = 16;
constexpr IconId kTaskIcon = topIcon(kCourseFile);

struct TimeOut {
    IconId target;
    uint32_t limitMs = 0;
    bool running = false;
    Stopwatch idle;
} timeOut;

void exTimeOutConfigure(IconId target, uint32_t limitMs) {
    exTaskRemove(RuntimeTaskKind::Clock, kTaskIcon, kTimeOutTaskValue);
    // The assignment also resets running, without which exTimeOutClockStart would return at once
    // and add no task.
    timeOut = {.target = target, .limitMs = limitMs};
    exTimeOutClockStart();
}

class TimeOutModule : public RuntimeModule {
public:
    Error initialise(bool) override {
        release();
        return Error::None;
    }

    size_t descriptorSize() const override { return kDescriptorSize; }

    Error save(ByteWriter& descriptor) override {
        writeCourseIcon(descriptor, timeOut.target);
        // Restore reads the target and the limit in this order and skips the rest.
        descriptor.u32(timeOut.limitMs).u32(timeOut.running).u32(timeOut.running);
        return Error::None;
    }

    Error restore(ByteReader& descriptor) override {
        // Members in braces are initialised from left to right, so the target is read before the
        // limit.
        timeOut = {.target = readCourseIcon(descriptor), .limitMs = descriptor.u32()};
        descriptor.rest();  // the time starts anew
        return descriptor.ok() ? Error::None : kUnusableState;
    }

    void release() override { timeOut = {}; }

    void resume() override {
        // Needed on its own, because the start below does nothing for a clock that already runs.
        exTimeOutNoteInput();
        exTimeOutClockStart();
    }

    void authoringChanged(const AuthoringChange& change) override {
        if (change.removes(timeOut.target)) exTimeOutSetTarget({});
    }
};

}  // namespace

RuntimeModule& timeOutModule() {
    static TimeOutModule module;
    return module;
}

void exTimeOutSetTarget(IconId target) {
    // Swapping one target for another keeps the time already counted; only setting the first or
    // removing the last starts over.
    if (timeOut.target && target) {
        timeOut.target = target;
    } else if (timeOut.target != target) {
        exTimeOutConfigure(target, timeOut.limitMs);
    }
}

void exTimeOutSetLimit(double seconds) {
    const auto limitMs =
        seconds > 0 ? uint32_t(std::min<double>(seconds * kMillisecondsPerSecond, INT32_MAX)) : 0;
    // Setting the same limit again does not restart the count.
    if (limitMs != timeOut.limitMs) exTimeOutConfigure(timeOut.target, limitMs);
}

double exTimeOutLimit() { return timeOut.limitMs / double(kMillisecondsPerSecond); }

double exTimeOutRemaining() {
    // Capped at the limit so that the unsigned subtraction cannot wrap: 6000 ms of a 5000 ms limit
    // leave 0. A clock that stands still leaves the whole limit.
    const uint32_t elapsed = timeOut.running ? std::min(stopwatchElapsed(timeOut.idle), timeOut.limitMs) : 0;
    return (timeOut.limitMs - elapsed) / double(kMillisecondsPerSecond);
}

void exTimeOutClockStart() {
    if (timeOut.running || !timeOut.target || timeOut.limitMs == 0 || exIsPaused() || !screenWindow()) return;
    timeOut.running = true;
    exTimeOutNoteInput();
    exTaskAdd(RuntimeTaskKind::Clock, kTaskIcon, kTimeOutTaskValue, exClockPollInterval(timeOut.limitMs));
}

void exTimeOutNoteInput() { stopwatchControl(timeOut.idle, StopwatchOp::Restart); }

bool exTimeOutPoll() {
    // With the clock not running, answers whether a time-out is set at all.
    if (!timeOut.running) return timeOut.target && timeOut.limitMs != 0;
    // If time is up while events are not allowed, it stays due and a later poll carries it out.
    if (exTimeOutRemaining() > 0 || !exStateAllowsEvents()) return true;
    const IconId target = timeOut.target;
    // Cleared before the jump, with the target kept in a copy, so that the same time-out cannot
    // fire twice.
    exTimeOutConfigure({}, 0);
    if (iconGetInfo(topIcon(kCourseFile), sel::kTrackTimeout)) engineHooks().trackTimeOut();
    exGoTo(target, FlowFlag::Erase);
    return false;
}

}  // namespace loom
