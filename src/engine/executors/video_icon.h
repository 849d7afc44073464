#pragma once

// What scripts ask of the player that the current Video icon owns.

#include <cstdint>

#include "core/ids.h"

namespace loom {

/// The start frame of the current Video icon, 0 without one.
int32_t exVideoStartFrame();
/// The player's highest frame, lowered to the current Video icon's end frame; the highest frame of any disc
/// without one.
int32_t exVideoEndFrame();
/// 1 slowest to 5 fastest, 3 normal.
void exVideoSetSpeed(int32_t speed);
int32_t exVideoSpeed();
/// Channel 1, 2, or 3 for both, switched on or off.
void exVideoSetAudio(int32_t channels, bool on);

}  // namespace loom
