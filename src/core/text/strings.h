#pragma once

// Measuring, comparing, searching and editing text in the program's code page. Offsets and sizes
// count bytes, but every walk steps by whole characters, so a two-byte character is never split
// and its second byte is never taken for a character of its own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/code_page.h"

namespace loom {

/// What the searches return when there is no match.
inline constexpr size_t kNotFound = std::string_view::npos;

// Measuring.

/// The one or two bytes of the character at `offset`; empty at the end.
std::string_view strCharAt(std::string_view text, size_t offset = 0);
bool strIsSingleByte(std::string_view text, size_t offset = 0);
/// Length of the longest run of whole characters from the start that has at most `maxBytes` bytes.
size_t strFitBytes(std::string_view text, size_t maxBytes);
/// What a field of `size` bytes holds of the text: at most `size - 1`, as one is for the NUL.
std::string strCopyN(std::string_view source, size_t size);
/// Appends as much of `source` as keeps `text` within such a field.
void strAppendN(std::string& text, std::string_view source, size_t size);
size_t strCharCount(std::string_view text);
/// Offset of character `n` (from 0). An `n` beyond the text's bytes is returned as it is.
size_t strCharToByteOffset(std::string_view text, size_t n);
/// Whole characters in the first `n` bytes. An `n` beyond the text is returned as it is.
size_t strByteToCharIndex(std::string_view text, size_t n);

enum class CharWidth { SingleByte, DoubleByte };
size_t strCountByWidth(std::string_view text, CharWidth width);
/// Offset of the character before `offset`; 0 at the start.
size_t strCharPrev(std::string_view text, size_t offset);
/// Length of the name at the start: an ASCII letter or '_', then letters, digits and '_'.
size_t strIdentifierLength(std::string_view text);

// Comparing. Results are below, equal to or above 0.

/// By bytes while both texts are ASCII, in dictionary order from the first other character on.
int strCompare(std::string_view a, std::string_view b);
int strCompareNoCase(std::string_view a, std::string_view b);
/// The difference of the first unequal bytes, unsigned.
int strCompareBytes(std::string_view a, std::string_view b);
/// The same with a to z taken as A to Z.
int strCompareNoCaseAscii(std::string_view a, std::string_view b);
/// The difference of the first unequal bytes among the first `n`, signed.
int strNCompare(std::string_view a, std::string_view b, size_t n);
bool strEqualNoCase(std::string_view a, std::string_view b);
bool strIsPrefixOf(std::string_view prefix, std::string_view text);
bool strIsPrefixOfNoCase(std::string_view prefix, std::string_view text);

/// Whether both texts start with the same character; false when either is empty.
bool strCharEqual(std::string_view a, std::string_view b);
/// The same, but a half-width character also equals its full-width form.
bool strCharEqualEx(std::string_view a, std::string_view b);
/// Whether the first character of `text` is one of the characters of `set`.
bool strCharInSet(std::string_view text, std::string_view set);

// Searching. `from` must be the start of a character. The result is an offset or `kNotFound`.

size_t strChr(std::string_view text, char c, size_t from = 0);
size_t strRChr(std::string_view text, char c);
size_t strPBrk(std::string_view text, std::string_view set, size_t from = 0);
size_t strStr(std::string_view text, std::string_view wanted, size_t from = 0);

/// Takes the next non-empty token, and the separator after it, off the front of `rest`.
std::optional<std::string_view> strTok(std::string_view& rest, std::string_view separators);
/// The pieces between separators, empty ones included; one empty piece for an empty text.
std::vector<std::string_view> strSplit(std::string_view text, char separator);
/// Without the blanks, tabs and line ends at both ends.
std::string_view strTrim(std::string_view text);

// Editing.

/// Puts a LF after each CR that lacks one.
std::string strExpandCr(std::string_view text);
enum class LoneLf { Keep, ToCr };
/// Turns each CR LF into CR.
std::string strCollapseCrLf(std::string_view text, LoneLf loneLf = LoneLf::Keep);
size_t strCountCr(std::string_view text);
/// Replaces every `c`; a NUL replacement cuts the text at the first one.
std::string strReplaceChar(std::string_view text, char c, char replacement);
/// Drops every `c`.
std::string strRemoveChar(std::string_view text, char c);
/// A text longer than `maxBytes` is cut so that it fits with "..." at its end.
std::string strEllipsize(std::string_view text, size_t maxBytes);
/// Replaces bytes `first` to `last`, both included. False, and no change, when the range is not in
/// the text or the result would not fit a field of `size` bytes with its NUL.
bool strReplaceRange(std::string& text, std::string_view insert, size_t first, size_t last, size_t size);

}  // namespace loom
