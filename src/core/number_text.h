#pragma once

#include <cstdint>
#include <string>

namespace loom {

/// How a number is written. Text objects store it in this form.
struct NumberStyle {
    static constexpr uint32_t kDecimalsMask = 0x1F;
    static constexpr uint32_t kKeepTrailingZeros = 0x80;
    static constexpr uint32_t kDecimalPoint = 0x100;  ///< With neither, the user's separator.
    static constexpr uint32_t kDecimalComma = 0x200;
    static constexpr uint32_t kShowDecimals = 0x800;
    static constexpr uint32_t kThousandsPoint = 0x1000;  ///< With neither, the user's separator.
    static constexpr uint32_t kThousandsComma = 0x2000;
    static constexpr uint32_t kShowThousands = 0x8000;
    static constexpr int kWidthShift = 16;
    static constexpr uint32_t kWidthMask = 0x1F << kWidthShift;
    static constexpr uint32_t kLeadingZeros = 0x200000;
    static constexpr uint32_t kLeadingZerosAlternate = 0x400000;

    /// Up to `count` decimals.
    static constexpr uint32_t decimals(uint32_t count) { return kShowDecimals | (count & kDecimalsMask); }
    /// Zeros in front, so that the whole part has at least `width` + 1 digits.
    static constexpr uint32_t leadingZeros(uint32_t width) {
        return kLeadingZeros | (width << kWidthShift & kWidthMask);
    }
};

/// `style` joins the bits of `NumberStyle`. At most 15 digits are significant; what is not a number, or
/// is too long to write, is "#".
std::string fmtNumber(double value, uint32_t style = 0);

inline std::string fmtInteger(int32_t value, uint32_t style = 0) { return fmtNumber(value, style); }

/// The separators that a style stands for.
std::string decimalSeparatorOf(uint32_t style);
std::string thousandsSeparatorOf(uint32_t style);

}  // namespace loom
