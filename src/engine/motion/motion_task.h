// The task that advances all moves and animations, and the tempo that paces the animations.
#pragma once

#include <cstdint>
#include <optional>

namespace loom {

/// In milliseconds: two passes for each frame of a usual screen, and sleep between them.
inline constexpr int kMotionPassInterval = 8;

/// The task ends by itself when nothing moves, all that is animated waits for its media to tell of a
/// change, and no plug-in wants to hear of the tempo's steps.
void exMotionTaskStart();
/// One pass; answers whether anything was moving or animated.
bool exMotionTask();

/// Milliseconds between the steps of a tempo; nothing for one that is off.
std::optional<uint32_t> exTempoPeriod(double stepsPerSecond);
/// Takes the tempo from the variable `GlobalTempo`.
void exApplyGlobalTempo();

}  // namespace loom
