#pragma once

// The program's code page. Inside the program and in its files text is bytes in code page 1252,
// or Shift-JIS in double-byte mode; outside it is Unicode. Nothing here uses the process locale.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace loom {

// Double-byte mode. Off until switched on.

bool isDoubleByteMode();
void setDoubleByteMode(bool on);

/// True for the first byte of a two-byte character; always false outside double-byte mode.
bool isLeadByte(char byte);

/// Bytes of the character at `offset`: 0 at or past the end, 2 for a lead byte with a byte after
/// it, else 1.
size_t charSizeAt(std::string_view text, size_t offset = 0);

// Conversion. Every single byte has a Unicode form, so single-byte text survives a round trip.

char32_t toUnicode(char byte);
/// The byte of a character in code page 1252, if it has one.
std::optional<char> fromUnicode(char32_t character);

std::string toUtf8(std::string_view text);
std::u16string toUtf16(std::string_view text);
/// Characters outside the code page and malformed sequences become '?'.
std::string fromUtf8(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);
/// Nothing when the text is malformed or has a character outside the code page.
std::optional<std::string> fromUtf8Exact(std::string_view utf8);
/// Whether every byte belongs to a well-formed UTF-8 sequence.
bool isWellFormedUtf8(std::string_view bytes);

// Line ends. Text objects and scripts end lines with CR, edit controls and the clipboard with
// CR LF, the host with LF.

enum class LineEnd { Cr, CrLf, Lf };

/// Rewrites every CR LF, lone CR and lone LF as `lineEnd`. Works on UTF-8 as well.
std::string convertLineEnds(std::string_view text, LineEnd lineEnd);
/// Program text as the host wants it: UTF-8 with LF.
std::string toHostText(std::string_view text);
/// Host text as the program wants it.
std::string fromHostText(std::string_view utf8, LineEnd lineEnd);

// ASCII classes, whatever the locale and the mode.

constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool isAsciiLetter(char c) { return isAsciiUpper(c) || isAsciiLower(c); }
constexpr bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }
constexpr char asciiToUpper(char c) { return isAsciiLower(c) ? static_cast<char>(c - 0x20) : c; }
constexpr char asciiToLower(char c) { return isAsciiUpper(c) ? static_cast<char>(c + 0x20) : c; }

// Case and classes. In double-byte mode only the ASCII letters count as letters.

char charToUpper(char c);
char charToLower(char c);
bool charIsUpper(char c);
bool charIsLower(char c);
bool charIsAlpha(char c);
bool charIsAlphaNumeric(char c);
/// Two-byte characters are left as they are.
std::string textToUpper(std::string_view text);
std::string textToLower(std::string_view text);

// Dictionary order: symbols, digits, then letters. Accents decide only between texts with the same
// letters, then case (lower first), then hyphens and apostrophes. The result is -1, 0 or 1.

/// 0 only for identical texts.
int collate(std::string_view a, std::string_view b);
/// 0 only for texts that differ in nothing but case.
int collateNoCase(std::string_view a, std::string_view b);

}  // namespace loom
