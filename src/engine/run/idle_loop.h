#pragma once

// The engine has no thread: it runs in slices of the message loop's idle time, and arms a timer to be
// woken when timed work falls due.

#include "core/time/timer_tasks.h"

namespace loom {

/// Of the main window. Its message needs no handling: that it arrives is enough.
inline constexpr int kEngineWakeTimer = 2;

/// Runs slices until a message waits or there is nothing to do.
void exIdleLoop(uint16_t taskMask = kAllTasksMask);

/// A kernel step and the tasks that are due. True when the engine has nothing to do until the next message.
bool exIdleSlice(uint16_t taskMask = kAllTasksMask);

/// For whoever gives the engine work from outside the loop.
void exWakeNow();

}  // namespace loom
