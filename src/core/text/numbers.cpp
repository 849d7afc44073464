#include "core/text/numbers.h"

#include <algorithm>
#include <limits>

#include "core/text/char_width.h"
#include "core/text/strings.h"

namespace loom {
namespace {

constexpr int kNoDigit = 36;

/// The first character as ASCII; NUL when it has no such form.
char narrowed(std::string_view text) {
    const CharCode code = strNarrowChar(text, kWidthDigits | kWidthSymbols);
    return code < 0x80 ? static_cast<char>(code) : '\0';
}

bool startsWithSpace(std::string_view text) {
    const char c = narrowed(text);
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void skipCharacter(std::string_view& text) { text.remove_prefix(charSizeAt(text)); }

/// Skips white space and a sign; true for a minus sign.
bool takeSign(std::string_view& text) {
    while (startsWithSpace(text)) skipCharacter(text);
    const char sign = narrowed(text);
    if (sign == '-' || sign == '+') skipCharacter(text);
    return sign == '-';
}

int digitValue(char c) {
    if (isAsciiDigit(c)) return c - '0';
    return isAsciiLetter(c) ? asciiToLower(c) - 'a' + 10 : kNoDigit;
}

/// Settles a base of 0 and skips a hexadecimal prefix.
int takeBase(std::string_view& text, int base) {
    const bool hexPrefix = text.size() > 2 && strIsPrefixOfNoCase("0x", text) && hexDigitValue(text[2]) >= 0;
    if (hexPrefix && (base == 0 || base == 16)) {
        text.remove_prefix(2);
        return 16;
    }
    if (base != 0) return base;
    return text.starts_with('0') ? 8 : 10;
}

}  // namespace

int32_t strToInt(std::string_view text) {
    const bool negative = takeSign(text);
    uint32_t magnitude = 0;
    for (; isAsciiDigit(narrowed(text)); skipCharacter(text)) {
        magnitude = magnitude * 10 + static_cast<uint32_t>(digitValue(narrowed(text)));
    }
    return static_cast<int32_t>(negative ? 0 - magnitude : magnitude);
}

ParsedLong strParseLong(std::string_view text, int base) {
    using Limits = std::numeric_limits<int32_t>;
    std::string_view rest = text;
    const bool negative = takeSign(rest);
    base = std::min(takeBase(rest, base), kNoDigit);
    if (digitValue(narrowed(rest)) >= base) return {};

    const int64_t largest = negative ? -int64_t{Limits::min()} : Limits::max();
    int64_t magnitude = 0;
    for (; digitValue(narrowed(rest)) < base; skipCharacter(rest)) {
        magnitude = std::min(magnitude * base + digitValue(narrowed(rest)), largest);
    }
    return {static_cast<int32_t>(negative ? -magnitude : magnitude), text.size() - rest.size()};
}

std::optional<LineNumber> strNextInt(std::string_view& lines) {
    const auto line = strTok(lines, "\n");
    if (!line) return std::nullopt;
    const ParsedLong number = strParseLong(*line);
    std::string_view rest = line->substr(number.end);
    if (startsWithSpace(rest)) skipCharacter(rest);
    return LineNumber{number.value, rest};
}

int hexDigitValue(char c) { return digitValue(c) < 16 ? digitValue(c) : -1; }

}  // namespace loom
