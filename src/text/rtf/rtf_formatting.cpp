/*
 * Applies RTF control words to a TextStyle. The font and colour tables are read first into fonts_
 * and colours_, and the character and paragraph words then look numbers up in them; a word that
 * belongs to neither group makes its function answer false, so that the caller can handle it
 * otherwise. fontPlatform is shared state: the first font in use that is known to one platform
 * alone settles it, and it then governs how later faces and sizes are mapped.
 */
#include "text/rtf/rtf_formatting.h"

#include "core/text/strings.h"
#include "text/fonts/font_map.h"
#include "text/layout/paragraph_info.h"

namespace loom {
namespace {

constexpr size_t kMaxFonts = 49;
constexpr size_t kMaxColours = 50;
constexpr int kPlainSize = 12;

std::optional<FontStyle> fontStyleOf(RtfWord word) {
    switch (word) {
    case RtfWord::Bold: return FontStyle::Bold;
    case RtfWord::Italic: return FontStyle::Italic;
    case RtfWord::Underline: return FontStyle::Underline;
    case RtfWord::Outline: return FontStyle::Outline;
    case RtfWord::Shadow: return FontStyle::Shadow;
    case RtfWord::Superscript: return FontStyle::Superscript;
    case RtfWord::Subscript: return FontStyle::Subscript;
    default: return std::nullopt;
    }
}

/// The platform that alone has a face of this name in the font map.
std::optional<TextPlatform> platformOfFace(std::string_view face) {
    // A face that both platforms have, or neither, tells nothing about where the document came
    // from.
    const bool isOwn = fontMap().fromOwn.contains(face), isOther = fontMap().fromOther.contains(face);
    if (isOwn == isOther) return std::nullopt;
    return isOwn ? TextPlatform::Own : TextPlatform::Other;
}

}  // namespace

void RtfFormatting::readFontTable(RtfTokenizer& tokens) {
    const int tableDepth = tokens.depth();
    std::optional<int> number;
    while (const std::optional<RtfToken> token = tokens.nextWithin(tableDepth)) {
        // Font entries may stand in the table's group or in groups one level deeper. Anything
        // nested further, or marked as a destination, is not a face name and is skipped whole.
        if (token->word == RtfWord::Destination || tokens.depth() > tableDepth + 1) {
            tokens.skipGroup();
        } else if (token->word == RtfWord::Font) {
            number = token->number();
        } else if (token->kind == RtfTokenKind::Text && number && fonts_.size() < kMaxFonts) {
            const std::string_view name = strTrim(strSplit(token->text, ';').front());
            // The name ends at the first semicolon. `emplace` keeps the first name given for a
            // number, so later text under the same number does not replace it.
            if (!name.empty()) fonts_.emplace(*number, strCopyN(name, kFaceNameSize));
        }
    }
}

void RtfFormatting::readColourTable(RtfTokenizer& tokens) {
    const int tableDepth = tokens.depth();
    Color colour;
    while (const std::optional<RtfToken> token = tokens.nextWithin(tableDepth)) {
        // A token changes at most one part and the other two are kept, so a colour builds up over
        // several tokens until a semicolon closes it.
        const auto part = [&](RtfWord word, uint8_t kept) {
            return token->word == word ? uint8_t(token->number()) : kept;
        };
        colour = Color::rgb(part(RtfWord::Red, colour.red()), part(RtfWord::Green, colour.green()),
                            part(RtfWord::Blue, colour.blue()));
        for (const char c : token->text) {
            // Each semicolon adds an entry, even without parts before it, so that the indexes
            // match the document's. The exchange starts the next colour from black.
            if (c == ';' && colours_.size() < kMaxColours) colours_.push_back(std::exchange(colour, kBlack));
        }
    }
}

bool RtfFormatting::applyCharacterWord(const RtfToken& token, TextStyle& style) {
    if (const std::optional<FontStyle> bit = fontStyleOf(token.word)) {
        // The second argument selects the bit and the third gives its value: a parameter of 0
        // turns the style off, while no parameter or another one turns it on.
        txtStyleSetStyleBits(style, *bit, token.parameter == 0 ? FontStyles() : *bit);
        return true;
    }
    switch (token.word) {
    case RtfWord::NoUnderline: txtStyleSetStyleBits(style, FontStyle::Underline, {}); break;
    case RtfWord::ResetCharacters: resetCharacters(style); break;
    case RtfWord::Font: setFont(style, token.number()); break;
    // Sizes come in half points and lose the odd half: 25 becomes 12.
    case RtfWord::FontSize: setSize(style, token.number() / kHalfPointsPerPoint); break;
    case RtfWord::Colour:
        // The cast turns a negative number into a huge one, so a single comparison sends both
        // kinds of bad index to black.
        txtStyleSetColor(style, size_t(token.number()) < colours_.size() ? colours_[token.number()] : kBlack);
        break;
    default: return false;
    }
    return true;
}

bool RtfFormatting::applyParagraphWord(const RtfToken& token, TextStyle& style) {
    // A hanging first line has a negative indent, which must not count as extra room for the
    // margins.
    const int firstIndent = std::max<int>(style.firstIndent, 0);
    switch (token.word) {
    case RtfWord::ResetParagraph: resetParagraph(style); break;
    case RtfWord::AlignLeft: txtStyleSetParaAlign(style, ParaAlign::Left); break;
    case RtfWord::AlignCenter: txtStyleSetParaAlign(style, ParaAlign::Center); break;
    case RtfWord::AlignRight: txtStyleSetParaAlign(style, ParaAlign::Right); break;
    case RtfWord::AlignJustify: txtStyleSetParaAlign(style, ParaAlign::Justify); break;
    case RtfWord::FirstIndent:
        txtStyleSetIndent(style, boundedIndent(token.number(), style.leftMargin + style.rightMargin));
        break;
    case RtfWord::LeftIndent:
        txtStyleSetLeftMargin(style, boundedIndent(token.number(), firstIndent + style.rightMargin));
        break;
    case RtfWord::RightIndent:
        txtStyleSetRightMargin(style, boundedIndent(token.number(), firstIndent + style.leftMargin));
        break;
    case RtfWord::DecimalTab: nextTabIsDecimal_ = true; break;
    case RtfWord::TabStop:
        // A decimal tab is stored as a negative position, so a stop at 0 or below is dropped as it
        // could not be told apart.
        if (const int stop = rtfTwipsToPixels(token.number()); stop > 0)
            txtStyleAddTab(style, nextTabIsDecimal_ ? -stop : stop);
        // Cleared even when the stop was dropped, so that the mark does not pass to the next one.
        nextTabIsDecimal_ = false;
        break;
    default: return false;
    }
    return true;
}

void RtfFormatting::resetCharacters(TextStyle& style) {
    // The font comes before the size, because it may settle the platform by which setSize maps.
    applyDefaultFont(style);
    setSize(style, kPlainSize);
    txtStyleSetStyleBits(style, kAllFontStyles, {});
    txtStyleSetColor(style, kBlack);
}

void RtfFormatting::resetParagraph(TextStyle& style) {
    txtStyleSetParaAlign(style, ParaAlign::Left);
    txtStyleSetIndent(style, 0);
    txtStyleSetLeftMargin(style, 0);
    txtStyleSetRightMargin(style, 0);
    txtStyleSetTabs(style, {});
}

void RtfFormatting::applyDefaultFont(TextStyle& style) {
    if (defaultFont) setFont(style, *defaultFont);
}

void RtfFormatting::setFont(TextStyle& style, int number) {
    const auto found = fonts_.find(number);
    // An unknown number leaves the face as it is.
    if (found == fonts_.end()) return;
    if (!fontPlatform) fontPlatform = platformOfFace(found->second);
    txtStyleSetFontName(style, found->second, fontPlatform.value_or(TextPlatform::Own));
}

void RtfFormatting::setSize(TextStyle& style, int points) const {
    if (points > 0) txtStyleSetSizeMapped(style, points, fontPlatform.value_or(TextPlatform::Own));
}

int RtfFormatting::boundedIndent(int twips, int otherIndents) const {
    const int indent = rtfTwipsToPixels(twips);
    // The bound leaves kMinLineWidth beside the other indents and does not fall below 0. Negative
    // indents pass through unchanged, and without a known width nothing is bounded.
    return availableWidth ? std::min(indent, std::max(*availableWidth - otherIndents - kMinLineWidth, 0))
                          : indent;
}

}  // namespace loom
