/*
 * Writes a double as text by way of a string of decimal digits and the place of its point.
 * `fmtNumber` takes 17 digits from `decimalOf`, rounds them in place, and only then writes the
 * whole part and the fraction, since a carry can move the point. Both parts read digits by
 * position and get '0' outside the string, so padding needs no code of its own.
 */
#include "core/number_text.h"

#include <charconv>
#include <cmath>

#include "core/text/numbers.h"
#include "platform/system/regional.h"

namespace loom {
namespace {

constexpr int kSignificantDigits = 15;
constexpr int kExactDigits = 17;
constexpr int kMaxDigits = 88;
constexpr size_t kGroupSize = 3;
constexpr const char* kUnwritable = "#";

/// 0.digits times ten to the power of `point`.
struct Decimal {
    std::string digits;
    int point = 0;

    char digitAt(int index) const { return index >= 0 && index < std::ssize(digits) ? digits[index] : '0'; }
};

// 1234.5 gives the digits "12345" and twelve zeros, with `point` 4. Zero has no digits, and
// `wholePart` still writes "0" for it.
Decimal decimalOf(double magnitude) {
    if (magnitude == 0) return {};
    char buffer[32];
    const char* end =
        std::to_chars(buffer, std::end(buffer), magnitude, std::chars_format::scientific, kExactDigits - 1)
            .ptr;
    const std::string_view text(buffer, end - buffer);  // d.ddde+xx
    const size_t exponent = text.find('e');
    return {text[0] + std::string(text.substr(2, exponent - 2)), strToInt(text.substr(exponent + 1)) + 1};
}

/// Keeps `count` digits; a half goes up.
void roundDigits(Decimal& number, int count) {
    // Must be read before the resize drops that digit. A negative `count` reads '0', so a number
    // far below the last decimal becomes zero.
    const bool up = number.digitAt(count) >= '5';
    std::string& digits = number.digits;
    digits.resize(std::max(count, 0), '0');
    if (!up) return;
    while (digits.ends_with('9')) digits.pop_back();
    // All digits were nines: 9.99 at one decimal keeps "99", loses both and becomes "1" with
    // `point` 2, which is 10.
    if (digits.empty()) {
        digits = "1";
        ++number.point;
    } else {
        ++digits.back();
    }
}

std::string wholePart(const Decimal& number, uint32_t style) {
    // At least one digit, so that 0.5 begins with "0".
    int count = std::max(number.point, 1);
    if (style & (NumberStyle::kLeadingZeros | NumberStyle::kLeadingZerosAlternate)) {
        count = std::max<int>(count, ((style & NumberStyle::kWidthMask) >> NumberStyle::kWidthShift) + 1);
    }
    const std::string separator = style & NumberStyle::kShowThousands ? thousandsSeparatorOf(style) : "";
    std::string text;
    for (int left = count; left > 0; --left) {
        // `left` counts the digits still to come, so 1234567 gets separators at 6 and 3. Leading
        // zeros are grouped too.
        if (left < count && left % kGroupSize == 0) text += separator;
        text += number.digitAt(number.point - left);
    }
    return text;
}

std::string fractionPart(const Decimal& number, int decimals, uint32_t style) {
    std::string digits;
    for (int i = 0; i < decimals; ++i) digits += number.digitAt(number.point + i);
    // When all are zeros the search gives `npos`, and adding 1 makes it 0, so everything goes and
    // no separator is written.
    if (!(style & NumberStyle::kKeepTrailingZeros)) digits.erase(digits.find_last_not_of('0') + 1);
    return digits.empty() ? digits : decimalSeparatorOf(style) + digits;
}

}  // namespace

std::string fmtNumber(double value, uint32_t style) {
    if (!std::isfinite(value)) return kUnwritable;
    Decimal number = decimalOf(std::abs(value));
    const int wanted = style & NumberStyle::kShowDecimals ? style & NumberStyle::kDecimalsMask : 0;
    // Whole digits use up the 15 significant ones: with 12 of them, at most 3 decimals remain.
    const int decimals = std::clamp(kSignificantDigits - number.point, 0, wanted);
    roundDigits(number, std::min(number.point + decimals, kSignificantDigits));
    if (decimals + number.point > kMaxDigits) return kUnwritable;

    // Tested after rounding, so -0.001 at two decimals is "0" without a sign.
    const bool negative = value < 0 && number.digits.find_first_not_of('0') != std::string::npos;
    return (negative ? "-" : "") + wholePart(number, style) + fractionPart(number, decimals, style);
}

std::string decimalSeparatorOf(uint32_t style) {
    // The point wins when both bits are set.
    if (style & NumberStyle::kDecimalPoint) return ".";
    return style & NumberStyle::kDecimalComma ? "," : regionalFormats().decimal;
}

std::string thousandsSeparatorOf(uint32_t style) {
    if (style & NumberStyle::kThousandsComma) return ",";
    return style & NumberStyle::kThousandsPoint ? "." : regionalFormats().thousand;
}

}  // namespace loom
