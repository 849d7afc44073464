/*
 * Cuts the data from the front of rest_, one token for each call of next. A brace changes the
 * depth, a control word is looked up in a table of keywords, and other bytes are gathered into
 * text with their escapes resolved. Callers that want a single group note the depth inside it and
 * read with nextWithin until that group has closed. Line ends in the data are dropped, unless a
 * backslash stands before them.
 */
#include "text/rtf/rtf_tokens.h"

#include <map>

#include "core/text/numbers.h"
#include "core/text/strings.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

using enum RtfWord;

// One meaning and the words that share it, parted by spaces. Where character is set, it becomes
// the token's text.
struct Keywords {
    RtfWord word;
    std::string_view names;
    char character = 0;
};

// Table cells and rows come out as tabs and paragraph ends. The characters from \x91 to \x97 are
// quotes, a bullet and dashes in the Windows code page.
constexpr Keywords kKeywords[] = {
    {Rtf, "rtf"},
    {Ansi, "ansi"},
    {Mac, "mac"},
    {Pc, "pc"},
    {Info, "info"},
    {Title, "title"},
    {FontTable, "fonttbl"},
    {DefaultFont, "deff"},
    {ColourTable, "colortbl"},
    {Red, "red"},
    {Green, "green"},
    {Blue, "blue"},
    {StyleSheet, "stylesheet"},
    {Style, "s cs ds"},
    {NextStyle, "snext"},
    {PaperWidth, "paperw"},
    {PaperHeight, "paperh"},
    {MarginLeft, "margl"},
    {MarginRight, "margr"},
    {MarginTop, "margt"},
    {MarginBottom, "margb"},
    {DefaultTab, "deftab"},
    {ResetParagraph, "pard"},
    {AlignLeft, "ql"},
    {AlignCenter, "qc"},
    {AlignRight, "qr"},
    {AlignJustify, "qj"},
    {FirstIndent, "fi"},
    {LeftIndent, "li"},
    {RightIndent, "ri"},
    {DecimalTab, "tqdec"},
    {TabStop, "tx tb"},
    {ResetCharacters, "plain"},
    {Font, "f"},
    {FontSize, "fs"},
    {Colour, "cf"},
    {Bold, "b"},
    {Italic, "i"},
    {Underline, "ul uld uldb ulw"},
    {NoUnderline, "ulnone"},
    {Outline, "outl"},
    {Shadow, "shad"},
    {Superscript, "up super"},
    {Subscript, "dn sub"},
    {Paragraph, "par row"},
    {PageBreak, "page column"},
    {Unicode, "u"},
    {UnicodeFallbackSize, "uc"},
    {Character, "tab cell", '\t'},
    {Character, "line", '\r'},
    {Character, "bullet", '\x95'},
    {Character, "emdash", '\x97'},
    {Character, "endash", '\x96'},
    {Character, "lquote", '\x91'},
    {Character, "rquote", '\x92'},
    {Character, "ldblquote", '\x93'},
    {Character, "rdblquote", '\x94'},
    {Destination,
     "annotation atnauthor atnicn atnid atnref atntime atrfend atrfstart author bkmkend bkmkstart buptim "
     "comment creatim do doccomm falt field file fontemb fontfile footer footerf footerl footerr footnote "
     "ftncn ftnsep ftnsepc gridtbl header headerf headerl headerr keycode keywords nextfile object operator "
     "pict pn pnseclvl printim revtim subject tc template xe"},
};

// The index is built on the first call and kept. Its pointers lead into kKeywords, which lasts as
// long as the program.
const Keywords* rtfKeywordLookup(std::string_view name) {
    static const auto index = [] {
        std::map<std::string_view, const Keywords*> byName;
        for (const Keywords& entry : kKeywords) {
            for (const std::string_view each : strSplit(entry.names, ' ')) byName[each] = &entry;
        }
        return byName;
    }();
    const auto found = index.find(name);
    return found != index.end() ? found->second : nullptr;
}

/// In double-byte text that byte is no character.
std::string noBreakSpace() { return isDoubleByteMode() ? " " : "\xA0"; }

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Takes the longest run at the front that fits the test. It may be empty.
std::string_view takeWhile(std::string_view& rest, bool (*holds)(char)) {
    const std::string_view taken = rest.substr(0, std::ranges::find_if_not(rest, holds) - rest.begin());
    rest.remove_prefix(taken.size());
    return taken;
}

}  // namespace

RtfToken RtfTokenizer::next() {
    takeWhile(rest_, isLineEnd);
    if (rest_.empty()) return {};
    if (take("{")) {
        ++depth_;
        return {RtfTokenKind::GroupOpen};
    }
    if (take("}")) {
        // Whatever follows the outermost group is thrown away. A closing brace with no open group
        // ends the data too.
        if (--depth_ <= 0) rest_ = {};
        return {RtfTokenKind::GroupClose};
    }
    return atControl() ? control() : text();
}

std::optional<RtfToken> RtfTokenizer::nextWithin(int depth) {
    // Tested before reading, so the closing brace of the group is itself still returned, and the
    // call after it returns nothing.
    if (depth_ < depth) return std::nullopt;
    RtfToken token = next();
    return token.kind == RtfTokenKind::End ? std::nullopt : std::optional(std::move(token));
}

void RtfTokenizer::skipGroup() {
    // Inner groups raise the depth above this value and come back to it, so the loop runs on until
    // the group itself closes.
    const int inside = depth_;
    while (nextWithin(inside)) {
    }
}

bool RtfTokenizer::take(std::string_view prefix) {
    if (!rest_.starts_with(prefix)) return false;
    rest_.remove_prefix(prefix.size());
    return true;
}

/// A backslash before anything else only makes a character of the text.
bool RtfTokenizer::atControl() const {
    // The size test also lets control() read the character after the backslash without a check of
    // its own.
    if (rest_.size() < 2 || rest_[0] != '\\') return false;
    const char after = rest_[1];
    return isAsciiLower(after) || isLineEnd(after) || after == '*' || after == '|' || after == '~';
}

RtfToken RtfTokenizer::text() {
    RtfToken token{RtfTokenKind::Text};
    // Longer text is split into several tokens, which keeps what is inserted at once within the
    // room that kMaxPageLength leaves.
    while (token.text.size() < kMaxRtfTextToken) {
        takeWhile(rest_, isLineEnd);
        if (rest_.empty() || rest_[0] == '{' || rest_[0] == '}' || atControl()) break;

        const bool isHex = take("\\'");
        // An escaped brace or backslash loses its backslash here and counts as one character,
        // while "\'e9" takes two hex digits for the byte 0xE9.
        if (!isHex) take("\\");
        const size_t length = isHex ? 2 : 1;
        // The data broke off inside an escape. The remainder is dropped, so the next token is End.
        if (rest_.size() < length) {
            rest_ = {};
            break;
        }
        const char c = isHex ? char(hexDigitValue(rest_[0]) * 16 + hexDigitValue(rest_[1])) : rest_[0];
        if (c != '\0') token.text += c;
        rest_.remove_prefix(length);
    }
    return token;
}

RtfToken RtfTokenizer::control() {
    // An unknown word after "\*" marks a group to pass over, whereas a known one keeps its
    // meaning: "{\*\cs10" still begins a character style.
    if (take("\\*\\")) {  // A destination that a reader may ignore.
        RtfToken token = controlWord();
        if (token.word == Unknown || token.word == Info) token.word = Destination;
        return token;
    }
    take("\\");
    if (isAsciiLower(rest_[0])) return controlWord();

    const char symbol = rest_[0];
    rest_.remove_prefix(1);
    if (symbol == '~') return {RtfTokenKind::Word, Character, std::nullopt, noBreakSpace()};
    // A backslash at the end of a line means a paragraph. If the line ends in "\r\n", next() drops
    // the line feed, so there is one paragraph and not two.
    return {RtfTokenKind::Word, isLineEnd(symbol) ? Paragraph : symbol == '*' ? Destination : Unknown};
}

RtfToken RtfTokenizer::controlWord() {
    RtfToken token{RtfTokenKind::Word};
    if (const Keywords* known = rtfKeywordLookup(takeWhile(rest_, isAsciiLower))) {
        token.word = known->word;
        if (known->character) token.text = known->character;
    }
    // The minus is taken only when a digit follows, else it is a hyphen of the text. "\li-360 x"
    // gives the parameter -360 and leaves "x".
    const bool isNegative = rest_.size() > 1 && isAsciiDigit(rest_[1]) && take("-");
    if (const std::string_view digits = takeWhile(rest_, isAsciiDigit); !digits.empty()) {
        token.parameter = strParseLong(digits).value * (isNegative ? -1 : 1);
    }
    // One space belongs to the word as its delimiter. A second one is text.
    take(" ");
    return token;
}

}  // namespace loom
