/*
 * Splits text into words and judges where their edges lie. The tests bring the character at the
 * front of the text to its narrow form first, so one set of ASCII rules serves both widths.
 * `matchNextWord` does the splitting, and the list and the count of words are built on it. In
 * double-byte mode, where words may stand without blanks between them, an installed breaker can
 * divide a run further.
 */
#include "core/search/words.h"

#include <algorithm>

#include "core/search/host.h"
#include "core/text/char_width.h"
#include "core/text/locale.h"
#include "core/text/strings.h"

namespace loom {
namespace {

WordBreaker* wordBreaker = nullptr;

bool isBreakCode(CharCode c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isPunctCode(CharCode c) {
    return c > ' ' && c <= '~' && !isAsciiLetter(char(c)) && !isAsciiDigit(char(c));
}

// The character is narrowed once for both tests, since every character of a searched text comes here.
bool isSeparator(std::string_view at) {
    const CharCode c = strNarrowChar(at, kWidthSymbols);
    return isBreakCode(c) || isPunctCode(c);
}

// The offset must lie inside the text with a character before it; `isWholeWordAt` tests for both
// ends of the text first.
bool scriptChangesAt(std::string_view text, size_t offset) {
    return !isSameScript(strCharClass(text.substr(strCharPrev(text, offset))),
                         strCharClass(text.substr(offset)));
}

size_t wordLength(std::string_view text) {
    size_t length = 0;
    while (length < text.size() && !isWordBreakChar(text.substr(length))) length += charSizeAt(text, length);
    if (!isDoubleByteMode() || !wordBreaker) return length;
    // The breaker can only shorten the run up to the next break, and never below one character, so
    // `matchNextWord` always advances. The text must start with a character that is no word break,
    // or the lower bound would exceed the upper one, which `std::clamp` does not allow.
    return std::clamp(wordBreaker->wordLength(text), charSizeAt(text), length);
}

}  // namespace

// Only the pointer is kept, so the breaker must outlive its use here. Null goes back to splitting
// at word breaks alone.
void setWordBreaker(WordBreaker* breaker) { wordBreaker = breaker; }

bool isWordBreakChar(std::string_view at) { return isBreakCode(strNarrowChar(at, kWidthSymbols)); }

bool isPunctChar(std::string_view at) { return isPunctCode(strNarrowChar(at, kWidthSymbols)); }

bool isWordJoinChar(std::string_view at) {
    if (!isDoubleByteMode() || at.empty() || isAscii(at.front())) return true;
    const CharClass c = strCharClass(at);
    return localeIsJapanese() && (c == CharClass::WideLetter || c == CharClass::WideDigit ||
                                  c == CharClass::WideSymbol || c == CharClass::WideBlank);
}

bool isWordEdge(std::string_view at) {
    if (at.empty()) return true;
    if (!isDoubleByteMode()) return isSingleByteWordEdge(at.front());
    return isSeparator(at) || !strIsSingleByte(at);
}

bool isWholeWordAt(std::string_view text, size_t start, size_t end) {
    if (start > end || end > text.size()) return false;
    // An empty range is never a whole word here, while the double-byte rules below can accept one.
    if (!isDoubleByteMode()) return start < end && isWordEdge(text.substr(end));

    const bool endsWord = end == text.size() || isSeparator(text.substr(end)) || scriptChangesAt(text, end);
    const bool startsWord = start == 0 || start == text.size() ||
                            isSeparator(text.substr(strCharPrev(text, start))) ||
                            scriptChangesAt(text, start);
    return startsWord && endsWord;
}

std::optional<std::string_view> matchNextWord(std::string_view& rest) {
    while (isWordBreakChar(rest)) rest.remove_prefix(charSizeAt(rest));
    if (rest.empty()) return std::nullopt;
    // Punctuation stays attached: without a breaker "Yes, sir" gives "Yes," and "sir".
    const std::string_view word = rest.substr(0, wordLength(rest));
    rest.remove_prefix(word.size());
    return word;
}

std::vector<std::string_view> matchSplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    while (const auto word = matchNextWord(text)) words.push_back(*word);
    return words;
}

size_t matchCountWords(std::string_view text) { return matchSplitWords(text).size(); }

bool matchIsAllPunct(std::string_view text) {
    while (isPunctChar(text)) text.remove_prefix(charSizeAt(text));
    return text.empty();
}

}  // namespace loom
