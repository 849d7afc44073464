/*
 * Keeps time in a single `value`: the start time while the watch runs, the elapsed time while it
 * is frozen. `stopwatchControl` converts it when an operation changes `frozen()`, and the other
 * functions read it according to that state.
 */
#include "core/time/stopwatch.h"

#include <algorithm>

#include "core/fixed_point.h"

namespace loom {
namespace {

constexpr uint8_t kPause1 = 1;
constexpr uint8_t kPause2 = 2;

}  // namespace

void stopwatchControl(Stopwatch& watch, StopwatchOp operation) {
    const bool wasFrozen = watch.frozen();
    switch (operation) {
    // Returns early because `value` is already a fresh start time; only the user flag survives.
    case StopwatchOp::Restart: watch = {.value = clockNowMs(), .userFlag = watch.userFlag}; return;
    case StopwatchOp::Run: watch.stopped = false; break;
    case StopwatchOp::Stop: watch.stopped = true; break;
    case StopwatchOp::SetPause1: watch.pauseBits |= kPause1; break;
    case StopwatchOp::ClearPause1: watch.pauseBits &= ~kPause1; break;
    case StopwatchOp::SetPause2: watch.pauseBits |= kPause2; break;
    case StopwatchOp::ClearPause2: watch.pauseBits &= ~kPause2; break;
    case StopwatchOp::SetUserFlag: watch.userFlag = true; break;
    case StopwatchOp::ClearUserFlag: watch.userFlag = false; break;
    }
    // The same subtraction turns a start time into an elapsed time and back.
    if (watch.frozen() != wasFrozen) watch.value = clockNowMs() - watch.value;
}

uint32_t stopwatchElapsed(const Stopwatch& watch) {
    return watch.frozen() ? watch.value : clockNowMs() - watch.value;
}

void stopwatchSetElapsed(Stopwatch& watch, uint32_t milliseconds) {
    watch.value = watch.frozen() ? milliseconds : clockNowMs() - milliseconds;
}

int32_t stopwatchFraction(const Stopwatch& watch, uint32_t duration) {
    if (duration == 0) return kFixedOne;
    // The 64-bit product avoids overflow, and the cap covers watches that ran far beyond
    // `duration`.
    return int32_t(std::min<int64_t>(int64_t(stopwatchElapsed(watch)) * kFixedOne / duration, kFixedMax));
}

std::optional<int32_t> stopwatchCyclePosition(const Stopwatch& watch, uint32_t period, int32_t range,
                                              uint32_t maxCycles) {
    // `cycles` is fixed-point: 2250 ms at a period of 1000 is 2.25 cycles, so a range of 100 gives
    // 25, and a `maxCycles` of 2 gives nothing. A period of 0 counts as one finished cycle.
    const int64_t cycles = period == 0 ? kFixedOne : int64_t(stopwatchElapsed(watch)) * kFixedOne / period;
    if (maxCycles != 0 && cycles / kFixedOne >= maxCycles) return std::nullopt;
    return int32_t(cycles % kFixedOne * range / kFixedOne);
}

}  // namespace loom
