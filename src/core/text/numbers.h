#pragma once

// Reading numbers out of text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace loom {

/// The signed decimal number after any white space; 0 when there is none. Full-width digits and
/// signs count. A number beyond 32 bits wraps.
int32_t strToInt(std::string_view text);

struct ParsedLong {
    int32_t value = 0;  ///< the nearest 32-bit value when the number is beyond them
    size_t end = 0;     ///< offset after the number; 0 when there is none
};
/// Reads white space, a sign and digits of `base` (2 to 36). Base 16 accepts "0x"; base 0 chooses
/// 16 after "0x", 8 after "0", else 10.
ParsedLong strParseLong(std::string_view text, int base = 10);

struct LineNumber {
    int32_t value = 0;
    std::string_view rest;  ///< the line after the number and one white-space character
};
/// Takes the next non-empty line (ended by LF) off `lines` and reads the number at its start.
std::optional<LineNumber> strNextInt(std::string_view& lines);

/// Drops the regional thousands separators.
std::string strRemoveThousands(std::string_view text);
/// Keeps only digits, signs and decimal separators, as ASCII with '.' for the separator.
std::string strNormalizeNumber(std::string_view text);

/// 0 to 15, or -1 for a character that is no hexadecimal digit.
int hexDigitValue(char c);

}  // namespace loom
