#pragma once

// The language the program runs in.

#include <string_view>

namespace loom {

/// Applies the language setting of the string table.
void localeInit();
/// Applies a setting such as "E" or "J2": the language letter, then '2' for double-byte mode.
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

}  // namespace loom
