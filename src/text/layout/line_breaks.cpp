/*
 * Walks through text by byte positions from one break to the next, in either direction.
 * edLineBreakInit fills a table of character classes and inseparable pairs that all calls share;
 * textBreakAllowed looks up two neighbours in it, and textNextBreak and textPrevBreak go on until
 * a blank or an allowed break. In single-byte mode textBreakAllowed refuses every break, so that
 * only blanks divide the text.
 */
#include "text/layout/line_breaks.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "core/search/words.h"
#include "core/text/char_width.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

// In the string table of a double-byte language. The first two lists have two texts each.
constexpr int kNotAtLineStartText = 7792;
constexpr int kNotAtLineEndText = 7794;
constexpr int kPairFirstsText = 7796;
constexpr int kPairSecondsText = 7797;

constexpr std::string_view kAnyDigit = "0";

// Flags, since a character can be in several classes: a digit may also be one that is not parted
// from a digit before or after it.
enum class BreakClass : uint8_t {
    NotAtLineStart = 1,
    NotAtLineEnd = 2,
    Digit = 16,
    FollowsDigit = 32,
    PrecedesDigit = 64,
};
using BreakClasses = Flags<BreakClass>;

struct BreakTables {
    std::map<CharCode, BreakClasses> classes;
    std::set<std::pair<CharCode, CharCode>> pairs;  ///< In their full-width forms.
};

// Replaced as a whole by edLineBreakInit; until then the lists forbid nothing.
BreakTables tables;

// Classes add up, so a character that is in several lists keeps them all.
void addClass(std::string_view characters, BreakClasses classes) {
    for (; !characters.empty(); characters.remove_prefix(charSizeAt(characters)))
        tables.classes[strCharCode(characters)] |= classes;
}

void addClassToDigits(BreakClasses classes) {
    constexpr std::string_view kDigits = "0123456789";
    addClass(kDigits, classes);
    addClass(strWiden(kDigits, kWidthDigits), classes);
}

std::pair<CharCode, CharCode> widePair(std::string_view first, std::string_view second) {
    // Both are widened when stored and when looked up, so one entry covers narrow and wide forms.
    return {strWidenChar(first, kWidthAll), strWidenChar(second, kWidthAll)};
}

void addPair(std::string_view first, std::string_view second) {
    // A pair with "0" becomes a class instead of ten pairs. "0" with "%" marks "%" as
    // FollowsDigit, which keeps "5%" together; "$" with "0" marks "$" as PrecedesDigit.
    if (first == kAnyDigit && second == kAnyDigit)
        addClassToDigits(BreakClass::FollowsDigit | BreakClass::PrecedesDigit);
    else if (first == kAnyDigit)
        addClass(second, BreakClass::FollowsDigit);
    else if (second == kAnyDigit)
        addClass(first, BreakClass::PrecedesDigit);
    else
        tables.pairs.insert(widePair(first, second));
}

BreakClasses textCharClass(std::string_view character) {
    const auto found = tables.classes.find(strCharCode(character));
    return found != tables.classes.end() ? found->second : BreakClasses();
}

bool listsForbidBreak(std::string_view before, std::string_view after) {
    const BreakClasses first = textCharClass(before);
    const BreakClasses second = textCharClass(after);
    return first.has(BreakClass::NotAtLineEnd) || second.has(BreakClass::NotAtLineStart) ||
           (first.has(BreakClass::Digit) && second.has(BreakClass::FollowsDigit)) ||
           (first.has(BreakClass::PrecedesDigit) && second.has(BreakClass::Digit)) ||
           (!tables.pairs.empty() && tables.pairs.contains(widePair(before, after)));
}

/// The characters of a word are all of one kind.
CharClass textCharKind(std::string_view character, bool symbolsAreLetters) {
    // Digits count as letters of the same width, so "abc12" is one word, while narrow and wide
    // characters stay apart.
    switch (const CharClass kind = strCharClass(character)) {
    case CharClass::Digit: return CharClass::Letter;
    case CharClass::WideDigit: return CharClass::WideLetter;
    case CharClass::Symbol: return symbolsAreLetters ? CharClass::Letter : kind;
    case CharClass::WideSymbol: return symbolsAreLetters ? CharClass::WideLetter : kind;
    default: return kind;
    }
}

int previousChar(std::string_view text, int position) { return int(strCharPrev(text, position)); }

}  // namespace

void edLineBreakInit() {
    edLineBreakInit({strLoadText(kNotAtLineStartText) + strLoadText(kNotAtLineStartText, 1),
                     strLoadText(kNotAtLineEndText) + strLoadText(kNotAtLineEndText, 1),
                     strLoadText(kPairFirstsText), strLoadText(kPairSecondsText)});
}

void edLineBreakInit(const LineBreakLists& lists) {
    tables = {};
    addClass(lists.notAtLineStart, BreakClass::NotAtLineStart);
    addClass(lists.notAtLineEnd, BreakClass::NotAtLineEnd);
    addClassToDigits(BreakClass::Digit);
    std::string_view firsts = lists.pairFirsts;
    std::string_view seconds = lists.pairSeconds;
    // The shorter list ends the pairing. Each list moves on by its own character size, as the two
    // characters of a pair may differ in width.
    while (!firsts.empty() && !seconds.empty()) {
        addPair(strCharAt(firsts), strCharAt(seconds));
        firsts.remove_prefix(charSizeAt(firsts));
        seconds.remove_prefix(charSizeAt(seconds));
    }
}

bool textIsSpaceAt(std::string_view text, int position) {
    // The end of the text is no blank, which stops textSkipSpaces there.
    if (position >= std::ssize(text)) return false;
    return text[position] == ' ' ||
           (isLeadByte(text[position]) && strCharClass(text.substr(position)) == CharClass::WideBlank);
}

int textSkipSpaces(std::string_view text, int position) {
    while (textIsSpaceAt(text, position)) position += int(charSizeAt(text, position));
    return position;
}

bool textBreakAllowed(std::string_view text, int before, int after, BreakRules rules) {
    if (!isDoubleByteMode()) return false;
    const std::string_view first = strCharAt(text, before);
    const std::string_view second = strCharAt(text, after);
    // The lists can only forbid, and they come first so that no later rule allows what they
    // refuse.
    if (rules.has(BreakRule::Classes) && listsForbidBreak(first, second)) return false;
    if (!rules.has(BreakRule::WordSelection)) return !isWordJoinChar(first) || !isWordJoinChar(second);
    const bool merging = rules.has(BreakRule::SymbolsAreLetters);
    return textCharKind(first, merging) != textCharKind(second, merging);
}

// In "one two", 0 gives 3, or 4 with SkipSpacesAfter. From 3 the blank is passed over and the
// result is 7, but StopAfterSpaces returns 4.
int textNextBreak(std::string_view text, int start, BreakRules rules) {
    const int end = int(text.size());
    int position = textSkipSpaces(text, std::min(start, end));
    if (position == start || !rules.has(BreakRule::StopAfterSpaces)) {
        while (position < end && !textIsSpaceAt(text, position)) {
            // The first character is taken before any break is tested, so a call that finds text
            // moves forward.
            const int before = std::exchange(position, position + int(charSizeAt(text, position)));
            if (position < end && textBreakAllowed(text, before, position, rules)) break;
        }
    }
    return rules.has(BreakRule::SkipSpacesAfter) ? textSkipSpaces(text, position) : position;
}

int textPrevBreak(std::string_view text, int position, BreakRules rules) {
    position = std::clamp(position, 0, int(text.size()));
    if (!rules.has(BreakRule::KeepSpace)) {
        // Goes back over all blanks to the character before them. From 8 in "one two " it reaches
        // 6, and the last loop then finds 4.
        do position = previousChar(text, position);
        while (position > 0 && textIsSpaceAt(text, position));
    } else if (textIsSpaceAt(text, position)) {
        // In "a  b" position 2 gives 1, and 1 stays, since no blank precedes it.
        const int before = previousChar(text, position);
        return textIsSpaceAt(text, before) ? before : position;
    }
    while (position > 0) {
        const int before = previousChar(text, position);
        if (textIsSpaceAt(text, before) || textBreakAllowed(text, before, position, rules)) break;
        position = before;
    }
    return position;
}

}  // namespace loom
