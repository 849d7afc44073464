#include "core/text/quoting.h"

#include "core/text/strings.h"

namespace loom {
namespace {

constexpr char kQuote = '"';
constexpr char kEscape = '\\';

std::string escapeCharacter(std::string_view character, EscapeSet set) {
    const size_t index = set.characters.find(character);
    if (character.size() != 1 || index == kNotFound) return std::string(character);
    return {kEscape, set.letters[index]};
}

}  // namespace

std::string strQuote(std::string_view text, size_t size) {
    constexpr EscapeSet kQuoteEscapes = {"\"\\", "\"\\"};
    constexpr size_t kClosingQuoteAndNul = 2;
    std::string quoted(1, kQuote);
    for (; !text.empty(); text.remove_prefix(charSizeAt(text))) {
        const std::string escaped = escapeCharacter(strCharAt(text), kQuoteEscapes);
        if (quoted.size() + escaped.size() + kClosingQuoteAndNul > size) break;
        quoted += escaped;
    }
    return strCopyN(quoted + kQuote, size);
}

std::string strUnquote(std::string_view text) {
    if (!text.starts_with(kQuote)) return std::string(text);
    std::string plain;
    for (text.remove_prefix(1); !text.empty() && text != "\""; text.remove_prefix(charSizeAt(text))) {
        if (text.front() == kEscape && text.size() > 1) text.remove_prefix(1);
        plain += strCharAt(text);
    }
    return plain;
}

std::string strEscapeChars(std::string_view text, Quotes quotes, EscapeSet set) {
    std::string escaped;
    for (; !text.empty(); text.remove_prefix(charSizeAt(text))) {
        escaped += escapeCharacter(strCharAt(text), set);
    }
    return quotes == Quotes::With ? kQuote + escaped + kQuote : escaped;
}

std::string strUnescapeChars(std::string_view text, Quotes quotes, EscapeSet set) {
    if (quotes == Quotes::With && text.starts_with(kQuote)) text.remove_prefix(1);
    std::string plain;
    for (; !text.empty(); text.remove_prefix(charSizeAt(text))) {
        if (quotes == Quotes::With && text == "\"") break;
        const bool escaped = text.front() == kEscape && text.size() > 1;
        const size_t index = escaped ? set.letters.find(text[1]) : kNotFound;
        if (index == kNotFound) {
            plain += strCharAt(text);
        } else {
            plain += set.characters[index];
            text.remove_prefix(1);
        }
    }
    return plain;
}

}  // namespace loom
