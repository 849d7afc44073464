#pragma once

// The chance behind `Random` and the random branches of Decision icons.

namespace loom {

inline constexpr int kRandomMax = 32767;

/// Begins a new sequence from `randomSeed`.
void randomStart();

/// 0 to `kRandomMax`, evenly.
int randomNext();

}  // namespace loom
