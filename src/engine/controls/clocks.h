#pragma once

// The time limit of a response, a Decision or a Wait icon: a runtime object (`ObjectNumber::Clock`) that may
// show a dial, and acts when its time is up.

#include "core/ids.h"
#include "core/time/stopwatch.h"
#include "graphics/display/display_object.h"

namespace loom {

struct ClockSettings {
    uint32_t limitMs = 0;
    bool visible = false;
    bool matchesResponse = false;
};

/// Does nothing when the icon has a clock.
void exClockCreate(IconId icon, const ClockSettings& settings);
DisplayObjectPtr makeBlankClock();

void exClockRestart(IconId icon, uint32_t limitMs, bool skipExpired);
/// `SetPause2` is for an interruption; a clock with the user flag does not expire.
void exClockControl(IconId icon, StopwatchOp operation);
void exClocksStop(IconId interaction);

/// In milliseconds: the least that is left on the clocks of the icon and its branches; 0 without any.
uint32_t exTimeRemaining(IconId icon);

/// How often a time limit is looked at.
uint32_t exClockPollInterval(uint32_t limitMs);
/// The work of a clock's runtime task.
bool exClockPoll(IconId icon);

}  // namespace loom
