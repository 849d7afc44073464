#pragma once

// Where words begin and end. The tests of one character look at the first one of the text they are given.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/text/code_page.h"

namespace loom {

/// Outside double-byte mode each character is one byte, and this is `isWordEdge` of it: a blank, a tab,
/// CR or LF, or ASCII punctuation. A search that steps through every character of a text asks it inline.
constexpr bool isSingleByteWordEdge(char byte) {
    const bool isBreak = byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
    const bool isPunct = byte > ' ' && byte <= '~' && !isAsciiLetter(byte) && !isAsciiDigit(byte);
    return isBreak || isPunct;
}

/// A blank of either width, a tab, CR or LF.
bool isWordBreakChar(std::string_view at);
/// ASCII punctuation, in either width.
bool isPunctChar(std::string_view at);
/// Whether no line may break between two such characters: in double-byte mode the ASCII characters and,
/// under the Japanese rules, the full-width letters, digits, symbols and space; otherwise every character.
bool isWordJoinChar(std::string_view at);
/// The end of the text, a word break, punctuation or a two-byte character.
bool isWordEdge(std::string_view at);
/// Whether bytes `start` up to `end` of the text lie on word boundaries. Outside double-byte mode only the
/// end is tested, since the searches try only the starts of words.
bool isWholeWordAt(std::string_view text, size_t start, size_t end);

/// Takes the next word, and the word breaks before it, off the front of `rest`.
std::optional<std::string_view> matchNextWord(std::string_view& rest);
/// All the words; they point into the text.
std::vector<std::string_view> matchSplitWords(std::string_view text);
size_t matchCountWords(std::string_view text);
/// Also true for an empty text.
bool matchIsAllPunct(std::string_view text);

}  // namespace loom
