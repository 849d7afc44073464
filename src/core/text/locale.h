#pragma once

// The language the program runs in, and the characters its region writes numbers with.

#include <string>
#include <string_view>

namespace loom {

/// Applies the language setting of the string table.
void localeInit();
/// Applies a setting such as "E" or "J2": the language letter, then '2' for double-byte mode. The
/// regional characters go back to their defaults.
void localeInit(std::string_view setting);

/// 'E' until `localeInit` says otherwise.
char localeLanguageLetter();
/// True for the language letter 'J'.
bool localeIsJapanese();

inline constexpr int kAnsiCharset = 0;
inline constexpr int kShiftJisCharset = 128;

/// The system font follows the code page: Shift-JIS in double-byte mode.
int strSystemFontCharset();
bool strIsShiftJisFont();
bool strIsDbcsCodePage();
/// Whether characters have half-width and full-width forms (see char_width.h).
bool strWidthTranslationActive();

/// Each text is a set of characters for `strCharInSet`: the regional one first, then the ASCII
/// default, then the full-width forms in the Japanese form and in double-byte mode.
struct RegionalCharacters {
    std::string decimal = "..";
    std::string thousand = ",,";
    std::string list = ",,";
    std::string signs = "+-";
    std::string digits = "0123456789";
    char decimalChar = '.';
    char thousandChar = ',';
    char listChar = ',';
};

const RegionalCharacters& intlCharacters();
/// Takes the separators from the settings. An empty one means the default.
void intlSetSeparators(std::string_view decimal, std::string_view thousand, std::string_view list);

}  // namespace loom
