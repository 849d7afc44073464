/*
 * Multiplies and divides 16.16 numbers in 64 bits and clamps the result, so that it saturates
 * where 32 bits would wrap. Angles from coordinates come from floating-point functions, while the
 * sine uses integers only. It folds the angle into the first quadrant, reads the table there and
 * puts the sign back.
 */
#include "core/fixed_point.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace loom {
namespace {

/// The sine of each sixteenth of a radian in the first quadrant.
constexpr std::array<Fixed, 26> kSines = {0,     4093,  8170,  12216, 16213, 20148, 24004, 27766, 31419,
                                          34950, 38344, 41589, 44671, 47579, 50301, 52827, 55146, 57250,
                                          59130, 60780, 62192, 63361, 64283, 64953, 65370, 65532};
constexpr int kSineStepBits = 12;

Fixed saturated(int64_t value) { return Fixed(std::clamp<int64_t>(value, -kFixedMax, kFixedMax)); }

/// The table's entry, continued along its slope and corrected for the curvature.
Fixed firstQuadrantSine(Fixed angle) {
    if (angle == kFixedQuarterCircle) return kFixedOne;
    const int step = angle >> kSineStepBits;
    const Fixed rest = angle & ((1 << kSineStepBits) - 1);
    // The cosine, read from the table's far end; step 0 would index past the last entry.
    const Fixed slope = step == 0 ? kFixedOne : kSines[kSines.size() - step];
    const Fixed linear = kSines[step] + (slope * rest >> 16);
    const Fixed curvature = (rest * rest >> 10) * linear >> 16;
    return linear - (curvature * 192 >> 13);
}

}  // namespace

Fixed fixedFromDouble(double value) {
    // NaN passes through a clamp, and its conversion to an integer is undefined.
    if (std::isnan(value)) return 0;
    return Fixed(std::clamp<double>(value * kFixedOne, -kFixedMax, kFixedMax));
}

// Division truncates toward zero where a shift would round down: the raw value -1 times one half
// is 0, not -1.
Fixed fixedMul(Fixed a, Fixed b) { return saturated(int64_t(a) * b / kFixedOne); }

Fixed fixedDiv(Fixed a, Fixed b) {
    if (b == 0) return a < 0 ? std::numeric_limits<Fixed>::min() : kFixedMax;
    return saturated(int64_t(a) * kFixedOne / b);
}

int32_t intSqrt(int32_t n) { return n > 0 ? int32_t(std::sqrt(double(n))) : 0; }

Fixed fixedAtan2(int32_t p, int32_t q) { return fixedFromDouble(std::atan2(double(p), double(q))); }

Fixed fixedAngleOf(int32_t a, int32_t b, int32_t c, int32_t d) {
    return fixedFromDouble(std::atan2(double(c) - a, double(d) - b));
}

Fixed fixedAngleNear(Fixed angle, Fixed near) {
    const int64_t distance = int64_t(near) - angle;
    // Exactly half a circle away still counts as near: (205888 + 205888 - 1) / 411776 is 0, so the
    // angle stays.
    const int64_t circles = (std::abs(distance) + kFixedHalfCircle - 1) / kFixedFullCircle;
    return Fixed(angle + (distance < 0 ? -circles : circles) * kFixedFullCircle);
}

Fixed fixedSin(Fixed angle) {
    const Fixed turn = angle % kFixedFullCircle;
    bool negative = turn < 0;
    Fixed magnitude = std::abs(turn);
    if (magnitude > kFixedHalfCircle) {
        magnitude -= kFixedHalfCircle;
        negative = !negative;
    }
    // Three quarters of a circle, 308832, lost a half circle and became negative above; the
    // remaining 102944 gives -65536.
    const Fixed sine = firstQuadrantSine(std::min(magnitude, kFixedHalfCircle - magnitude));
    return negative ? -sine : sine;
}

}  // namespace loom
