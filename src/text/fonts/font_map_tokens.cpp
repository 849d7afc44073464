/*
 * Cuts the text of a font map into lines, and each line into tokens. `nextLine` moves one line
 * from `laterLines_` to `rest_`, and `next` then eats tokens from its front; `next` never leaves
 * the line by itself. Symbols and keywords come from the string table and match in either
 * character width.
 */
#include "text/fonts/font_map_tokens.h"

#include "core/search/words.h"
#include "core/text/char_width.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"

namespace loom {
namespace {

using enum FontWord;

constexpr int kFontWordTexts = 7936;
constexpr size_t kTokenTextSize = 128;
/// Where a word ends, besides blanks.
constexpr FontWord kSymbols[] = {Colon, Arrow, DoubleQuote, Apostrophe, Comment, Dashes};

/// The bytes that the symbol takes at the start of the text, in either width; 0 when it is not there.
size_t symbolLength(std::string_view text, std::string_view symbol) {
    // Counts bytes of the text, while `index` counts those of the symbol: two symbol bytes spelled
    // with two double-byte characters give 4.
    size_t length = 0;
    for (size_t index = 0; index < symbol.size(); ++index) {
        if (!strCharEqualEx(text.substr(length), symbol.substr(index))) return 0;
        length += strCharAt(text, length).size();
    }
    return length;
}

bool startsWithBlank(std::string_view text) {
    // Without the cast, bytes from 0x80 up could be negative and pass for blanks.
    return !text.empty() && (uint8_t(text.front()) <= ' ' || isWordBreakChar(text));
}

}  // namespace

std::string_view fontWordText(FontWord word) {
    std::string_view text = strLoadText(kFontWordTexts, int(word));
    while (!text.empty() && uint8_t(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

bool FontMapTokenizer::nextLine() {
    if (laterLines_.empty()) return false;
    rest_ = line_ = laterLines_.substr(0, laterLines_.find_first_of("\r\n"));
    laterLines_.remove_prefix(line_.size());
    // A text that ends in a line break has no empty line after it: its last line gives
    // `EndOfLine`, then `nextLine` gives false.
    lineIsEnded_ = !laterLines_.empty();
    // "\r\n" is one break but "\n\n" is two, so `lineNumber_` counts empty lines too.
    const bool endIsPair = laterLines_.starts_with("\r\n") || laterLines_.starts_with("\n\r");
    laterLines_.remove_prefix(endIsPair ? 2 : lineIsEnded_);
    ++lineNumber_;
    return true;
}

FontToken FontMapTokenizer::next() {
    do skipBlanks();
    while (take(Prefix));

    // The comment stays in `rest_`, so further calls give the same end.
    if (rest_.empty() || symbolLength(rest_, fontWordText(Comment)) ||
        symbolLength(rest_, fontWordText(Dashes))) {
        return {lineIsEnded_ ? FontTokenKind::EndOfLine : FontTokenKind::EndOfFile};
    }
    if (take(Colon)) return {FontTokenKind::Colon};
    if (take(Arrow)) return {FontTokenKind::Arrow};
    for (const FontWord quote : {DoubleQuote, Apostrophe}) {
        if (take(quote)) return quotedName(quote);
    }
    return word();
}

bool FontMapTokenizer::take(FontWord symbol) {
    const size_t length = symbolLength(rest_, fontWordText(symbol));
    rest_.remove_prefix(length);
    return length > 0;
}

bool FontMapTokenizer::atWordEnd() const {
    return rest_.empty() || startsWithBlank(rest_) || std::ranges::any_of(kSymbols, [&](FontWord symbol) {
               return symbolLength(rest_, fontWordText(symbol)) > 0;
           });
}

void FontMapTokenizer::skipBlanks() {
    while (startsWithBlank(rest_)) rest_.remove_prefix(strCharAt(rest_).size());
}

FontToken FontMapTokenizer::quotedName(FontWord quote) {
    FontToken token{FontTokenKind::Name};
    // Blanks, colons, comment signs and the other quote belong to the name. Without a closing
    // quote it runs to the end of the line.
    for (; !rest_.empty() && !take(quote); rest_.remove_prefix(strCharAt(rest_).size())) {
        strAppendN(token.text, strCharAt(rest_), kTokenTextSize);
    }
    return token;
}

FontToken FontMapTokenizer::word() {
    // `next` has ruled out blanks and all of `kSymbols`, so at least one character is taken. A
    // symbol added there but not tested in `next` would give empty words without end.
    std::string text;
    for (; !atWordEnd(); rest_.remove_prefix(strCharAt(rest_).size()))
        strAppendN(text, strCharAt(rest_), kTokenTextSize);

    const std::string narrow = strNarrow(text, kWidthAll);
    const auto is = [&](std::string_view keyword) { return strCompareNoCaseAscii(narrow, keyword) == 0; };
    for (const TextPlatform platform : kSourcePlatforms) {
        if (is(tokenOfPlatform(platform))) return {FontTokenKind::Platform, text, platform};
    }
    if (is(fontWordText(AnyFace))) return {FontTokenKind::AnyFace, text};
    if (is(fontWordText(Map))) return {FontTokenKind::Map, text};
    if (is(fontWordText(All))) return {FontTokenKind::All, text};
    if (is(fontWordText(None))) return {FontTokenKind::None, text};
    return {std::ranges::all_of(narrow, isAsciiDigit) ? FontTokenKind::Number : FontTokenKind::Name, text};
}

}  // namespace loom
