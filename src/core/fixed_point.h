#pragma once

// Signed 16.16 fixed-point numbers, and angles as fixed-point radians.

#include <cstdint>

namespace loom {

/// A value times 65536.
using Fixed = int32_t;

inline constexpr Fixed kFixedOne = 0x10000;
inline constexpr Fixed kFixedMax = 0x7FFFFFFF;
inline constexpr Fixed kFixedQuarterCircle = 102944;
inline constexpr Fixed kFixedHalfCircle = 2 * kFixedQuarterCircle;
inline constexpr Fixed kFixedFullCircle = 4 * kFixedQuarterCircle;

// These three truncate toward zero and saturate at plus or minus `kFixedMax`.
Fixed fixedFromDouble(double value);
Fixed fixedMul(Fixed a, Fixed b);
/// A divisor of 0 gives the largest number, or the smallest when `a` is negative.
Fixed fixedDiv(Fixed a, Fixed b);

/// The square root without its fraction; 0 for a negative number.
int32_t intSqrt(int32_t n);

/// The angle whose sine has the sign of `p` and whose cosine has the sign of `q`.
Fixed fixedAtan2(int32_t p, int32_t q);
/// `fixedAtan2(c - a, d - b)`.
Fixed fixedAngleOf(int32_t a, int32_t b, int32_t c, int32_t d);
/// `angle` moved by whole circles to within half a circle of `near`.
Fixed fixedAngleNear(Fixed angle, Fixed near);
/// From a table, so that motion paths come out the same everywhere.
Fixed fixedSin(Fixed angle);

}  // namespace loom
