#pragma once

// Quoted texts as calculations write them.

#include <cstddef>
#include <string>
#include <string_view>

namespace loom {

/// The text in double quotes, with a backslash before each double quote and backslash. The result
/// fits a field of `size` bytes with its NUL: the text is cut so that the closing quote stays.
std::string strQuote(std::string_view text, size_t size = std::string::npos);
/// Undoes `strQuote`. A text that does not start with a double quote is returned as it is.
std::string strUnquote(std::string_view text);

/// `characters[i]` is written as a backslash and `letters[i]`.
struct EscapeSet {
    std::string_view characters;
    std::string_view letters;
};
inline constexpr EscapeSet kTextEscapes = {"\r\t\"\\", "rt\"\\"};

enum class Quotes { Without, With };

std::string strEscapeChars(std::string_view text, Quotes quotes, EscapeSet set = kTextEscapes);
/// A backslash before anything but a letter of the set stays. `Quotes::With` also removes a double
/// quote at the very start and at the very end.
std::string strUnescapeChars(std::string_view text, Quotes quotes, EscapeSet set = kTextEscapes);

}  // namespace loom
