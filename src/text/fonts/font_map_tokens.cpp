#include "text/fonts/font_map_tokens.h"

#include "core/search/words.h"
#include "core/text/char_width.h"
#include "core/text/strings.h"

namespace loom {
namespace {

constexpr size_t kTokenTextSize = 128;
constexpr std::string_view kSymbols[] = {":", "=>", "\"", "'", ";", "--"};

/// The bytes that the symbol takes at the start of the text, in either width; 0 when it is not there.
size_t symbolLength(std::string_view text, std::string_view symbol) {
    size_t length = 0;
    for (size_t index = 0; index < symbol.size(); ++index) {
        if (!strCharEqualEx(text.substr(length), symbol.substr(index))) return 0;
        length += strCharAt(text, length).size();
    }
    return length;
}

bool startsWithBlank(std::string_view text) {
    return !text.empty() && (uint8_t(text.front()) <= ' ' || isWordBreakChar(text));
}

}  // namespace

bool FontMapTokenizer::nextLine() {
    if (laterLines_.empty()) return false;
    rest_ = line_ = laterLines_.substr(0, laterLines_.find_first_of("\r\n"));
    laterLines_.remove_prefix(line_.size());
    lineIsEnded_ = !laterLines_.empty();
    const bool endIsPair = laterLines_.starts_with("\r\n") || laterLines_.starts_with("\n\r");
    laterLines_.remove_prefix(endIsPair ? 2 : lineIsEnded_);
    ++lineNumber_;
    return true;
}

FontToken FontMapTokenizer::next() {
    do skipBlanks();
    while (take(kFontMapPrefix));

    if (rest_.empty() || symbolLength(rest_, ";") || symbolLength(rest_, "--")) {
        return {lineIsEnded_ ? FontTokenKind::EndOfLine : FontTokenKind::EndOfFile};
    }
    if (take(":")) return {FontTokenKind::Colon};
    if (take("=>")) return {FontTokenKind::Arrow};
    for (const std::string_view quote : {"\"", "'"}) {
        if (take(quote)) return quotedName(quote);
    }
    return word();
}

bool FontMapTokenizer::take(std::string_view symbol) {
    const size_t length = symbolLength(rest_, symbol);
    rest_.remove_prefix(length);
    return length > 0;
}

bool FontMapTokenizer::atWordEnd() const {
    return rest_.empty() || startsWithBlank(rest_) ||
           std::ranges::any_of(kSymbols,
                               [&](std::string_view symbol) { return symbolLength(rest_, symbol) > 0; });
}

void FontMapTokenizer::skipBlanks() {
    while (startsWithBlank(rest_)) rest_.remove_prefix(strCharAt(rest_).size());
}

FontToken FontMapTokenizer::quotedName(std::string_view quote) {
    FontToken token{FontTokenKind::Name};
    for (; !rest_.empty() && !take(quote); rest_.remove_prefix(strCharAt(rest_).size())) {
        strAppendN(token.text, strCharAt(rest_), kTokenTextSize);
    }
    return token;
}

FontToken FontMapTokenizer::word() {
    std::string text;
    for (; !atWordEnd(); rest_.remove_prefix(strCharAt(rest_).size()))
        strAppendN(text, strCharAt(rest_), kTokenTextSize);

    const std::string narrow = strNarrow(text, kWidthAll);
    const auto is = [&](std::string_view keyword) { return strCompareNoCaseAscii(narrow, keyword) == 0; };
    for (const TextPlatform platform : kSourcePlatforms) {
        if (is(tokenOfPlatform(platform))) return {FontTokenKind::Platform, text, platform};
    }
    if (is(kAnyFaceKeyword)) return {FontTokenKind::AnyFace, text};
    if (is("Map")) return {FontTokenKind::Map, text};
    if (is("All")) return {FontTokenKind::All, text};
    if (is("None")) return {FontTokenKind::None, text};
    return {std::ranges::all_of(narrow, isAsciiDigit) ? FontTokenKind::Number : FontTokenKind::Name, text};
}

}  // namespace loom
