#pragma once

// The 32-bit arithmetic that scripts and stored records rely on, without undefined behaviour.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace loom {

constexpr int32_t wrapAdd(int32_t a, int32_t b) { return int32_t(int64_t(a) + b); }
constexpr int32_t wrapSub(int32_t a, int32_t b) { return int32_t(int64_t(a) - b); }
constexpr int32_t wrapMul(int32_t a, int32_t b) { return int32_t(int64_t(a) * b); }
constexpr int32_t wrapNegate(int32_t a) { return wrapSub(0, a); }

/// The nearest value that T can hold.
template <typename T>
constexpr T saturate(int64_t value) {
    static_assert(sizeof(T) < sizeof(int64_t));
    return T(std::clamp<int64_t>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

/// Drops the fraction and keeps the low 32 bits; 0 for a NaN and for what does not fit 64 bits.
constexpr int32_t truncateReal(double value) {
    constexpr double kLimit = 0x1p63;
    return value > -kLimit && value < kLimit ? int32_t(int64_t(value)) : 0;
}

/// value * numerator / denominator, rounded to the nearest and saturated; -1 for a denominator of 0.
constexpr int32_t mulDiv(int32_t value, int32_t numerator, int32_t denominator) {
    if (denominator == 0) return -1;
    const int64_t product = int64_t(value) * numerator;
    const int64_t half = denominator / 2;
    return saturate<int32_t>(((product < 0) == (denominator < 0) ? product + half : product - half) /
                             denominator);
}

}  // namespace loom
