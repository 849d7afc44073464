// The task that advances all moves and animations, and the tempo that paces the animations.
#pragma once

#include <cstdint>
#include <optional>

namespace loom {

/// The task ends by itself when nothing moves.
void exMotionTaskStart();
/// One pass; answers whether anything was moving or animated.
bool exMotionTask();

/// Milliseconds between the steps of a tempo in steps a second; nothing for one that is off.
std::optional<uint32_t> exTempoPeriod(double tempo);
/// Takes the tempo from the variable `GlobalTempo`.
void exApplyGlobalTempo();

}  // namespace loom
