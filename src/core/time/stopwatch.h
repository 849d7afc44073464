#pragma once

#include <cstdint>
#include <optional>

#include "platform/system/clock.h"

namespace loom {

/// The program's millisecond clock; it wraps after 49 days.
inline uint32_t clockNowMs() { return tickCount(); }

/// Times an activity. It can be stopped, and paused for two reasons, each independent of the others; it
/// counts only while none of the three holds.
struct Stopwatch {
    uint32_t value = 0;  ///< The start time while it counts, the elapsed time while it is frozen.
    bool stopped = false;
    uint8_t pauseBits = 0;
    bool userFlag = false;

    bool frozen() const { return stopped || pauseBits != 0; }
};

enum class StopwatchOp : uint8_t {
    Restart,  ///< Counts from zero, neither stopped nor paused.
    Run,
    Stop,
    SetPause1,
    ClearPause1,
    SetPause2,
    ClearPause2,
    SetUserFlag,
    ClearUserFlag,
};

void stopwatchControl(Stopwatch& watch, StopwatchOp operation);

uint32_t stopwatchElapsed(const Stopwatch& watch);
void stopwatchSetElapsed(Stopwatch& watch, uint32_t milliseconds);

/// The elapsed time over `duration` in 16.16 fixed point; one when the duration is 0.
int32_t stopwatchFraction(const Stopwatch& watch, uint32_t duration);

/// How far the current period has come, scaled to `range`. Nothing once `maxCycles` whole periods have
/// passed, unless that is 0. A period of 0 counts as having passed once.
std::optional<int32_t> stopwatchCyclePosition(const Stopwatch& watch, uint32_t period, int32_t range,
                                              uint32_t maxCycles);

}  // namespace loom
