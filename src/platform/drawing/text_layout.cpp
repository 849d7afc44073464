// Setting a text in a rectangle: lines, wrapping, tabs, mnemonics and the ellipsis.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/drawing/shapes.h"
#include "platform/drawing/text.h"
#include "platform/drawing/typeface.h"

namespace loom {
namespace {

constexpr std::string_view kEllipsis = "...";
constexpr int kCharactersPerTab = 8;
constexpr size_t kNowhere = std::string_view::npos;

struct SetLine {
    std::string text;
    // A byte offset into `text`, counted after the markers are taken out.
    size_t mnemonic = kNowhere;  ///< where the underlined character is
};

// "&Save && E&xit" becomes "Save & Exit" with the mnemonic at 8, since a later mark replaces an
// earlier one. A lone "&" at the end is dropped.
SetLine takeOutMnemonics(std::string_view text) {
    SetLine line;
    bool marked = false;
    forEachCharacter(text, [&](std::string_view character) {
        const bool ampersand = character == "&";
        if (marked && !ampersand) line.mnemonic = line.text.size();
        marked = ampersand && !marked;
        if (!marked) line.text += character;
    });
    return line;
}

/// Calls `visit(x, piece)` for the pieces between the tabs, and gives the width of the whole.
template <class Visit>
int forEachPiece(Font font, std::string_view text, Visit visit) {
    // This must not be 0, as the tab step below divides by it.
    const int tabWidth = kCharactersPerTab * fontMetrics(font).averageCharWidth;
    for (int x = 0;;) {
        const std::string_view piece = text.substr(0, text.find('\t'));
        visit(x, piece);
        x += textWidth(font, piece);
        // A piece as long as the rest means that no tab is left. Empty text still gets one visit.
        if (piece.size() == text.size()) return x;
        // A tab moves on even from an exact stop: with stops every 40, x 25 goes to 40 and x 40
        // goes to 80.
        x += tabWidth - x % tabWidth;
        text.remove_prefix(piece.size() + 1);
    }
}

int tabbedWidth(Font font, std::string_view text) {
    return forEachPiece(font, text, [](int, std::string_view) {});
}

/// Where the last word that fits ends. A first word that is too wide is not broken.
size_t wrapPoint(Font font, std::string_view text, int width) {
    size_t end = 0;
    while (end < text.size()) {
        // Skips the spaces before the next word, then finds that word's end. In "one two three"
        // the ends tried are 3, 7 and 13; if 13 is too wide, the line ends at 7.
        const size_t next = std::min(text.find(' ', text.find_first_not_of(' ', end)), text.size());
        if (end > 0 && tabbedWidth(font, text.substr(0, next)) > width) break;
        end = next;
    }
    return end;
}

// The body runs once even for an empty paragraph, so blank lines keep their height.
void addWrapped(std::vector<SetLine>& lines, Font font, const SetLine& paragraph, int width) {
    const std::string_view text = paragraph.text;
    size_t start = 0;
    do {
        const size_t length = wrapPoint(font, text.substr(start), width);
        // Only the line that holds the mnemonic keeps it, counted from that line's start; kNowhere
        // is too large to pass the test.
        const bool hasMnemonic = paragraph.mnemonic >= start && paragraph.mnemonic < start + length;
        lines.push_back(
            {std::string(text.substr(start, length)), hasMnemonic ? paragraph.mnemonic - start : kNowhere});
        // The spaces at a break belong to neither line.
        start = text.find_first_not_of(' ', start + length);
    } while (start != kNowhere);
}

void shorten(SetLine& line, Font font, int width) {
    if (tabbedWidth(font, line.text) <= width) return;
    line.text.resize(textFitCount(font, line.text, width - textWidth(font, kEllipsis)));
    // A mnemonic that was cut off must go, or the underline would land on the dots.
    if (line.mnemonic >= line.text.size()) line.mnemonic = kNowhere;
    line.text += kEllipsis;
}

std::vector<SetLine> setLines(Font font, std::string_view text, int width, const TextLayout& layout) {
    std::vector<SetLine> lines;
    do {
        const std::string_view source =
            layout.flow == TextFlow::SingleLine ? text : text.substr(0, text.find_first_of("\r\n"));
        text.remove_prefix(source.size());
        // Steps over one line end: two bytes for CR LF, one for a lone CR or LF, none at the end
        // of the text. "a" CR LF gives a single line, as nothing is left to loop for.
        text.remove_prefix(text.starts_with("\r\n") ? 2 : text.empty() ? 0 : 1);
        // Markers go before wrapping, so that they do not count towards the width.
        SetLine paragraph = layout.mnemonics ? takeOutMnemonics(source) : SetLine{std::string(source)};
        if (layout.flow == TextFlow::Wrapped)
            addWrapped(lines, font, paragraph, width);
        else
            lines.push_back(std::move(paragraph));
    } while (!text.empty());
    // Wrapped lines can still be too wide here, when a single word exceeds the width.
    if (layout.ellipsis) {
        for (SetLine& line : lines) shorten(line, font, width);
    }
    return lines;
}

// Expects a left and top anchor and no character extra, because the offsets are measured with the
// plain font.
void drawSetLine(Dc dc, Point at, const SetLine& line) {
    const DcAttributes& attributes = dcAttributes(dc);
    const std::string_view text = line.text;
    forEachPiece(attributes.font, text, [&](int x, std::string_view piece) {
        textOut(dc, {at.x + x, at.y}, piece);
    });
    if (line.mnemonic == kNowhere) return;
    const FontRules rules = fontRules(attributes.font);
    const Point start{tabbedWidth(attributes.font, text.substr(0, line.mnemonic)),
                      fontMetrics(dc).ascent + rules.underlineTop};
    // The character may be two bytes long, and the underline spans the whole of it.
    const int width =
        characterAdvance(attributes.font, text.substr(line.mnemonic, charSizeAt(text, line.mnemonic)));
    fillRect(dc, Rect::at(at + start, {width, rules.thickness}), attributes.textColor);
}

// A negative spare lets the text overhang: at -20, Center starts 10 to the left of the rectangle
// and Right 20.
int leftMargin(AlignX align, int spare) {
    return align == AlignX::Left ? 0 : align == AlignX::Center ? spare / 2 : spare;
}

int topMargin(AlignY align, int spare) {
    return align == AlignY::Top ? 0 : align == AlignY::Center ? spare / 2 : spare;
}

}  // namespace

int drawText(Dc dc, const Rect& rect, std::string_view text, const TextLayout& layout) {
    // Comes before the anchor, the extra and the clip are changed, as those settings are for this
    // call only.
    const DcSaver saved(dc);
    setTextAnchor(dc, TextAnchorX::Left, TextAnchorY::Top);
    setCharacterExtra(dc, 0);
    if (layout.clipped) intersectClipRect(dc, rect);

    const Font font = dcAttributes(dc).font;
    const std::vector<SetLine> lines = setLines(font, text, rect.width(), layout);
    const int lineHeight = fontMetrics(font).height;
    const int height = lineHeight * int(lines.size());
    // Three lines of 16 centred in a height of 100 start 26 below the top.
    int y = rect.top + topMargin(layout.alignY, rect.height() - height);
    for (const SetLine& line : lines) {
        drawSetLine(dc,
                    {rect.left + leftMargin(layout.alignX, rect.width() - tabbedWidth(font, line.text)), y},
                    line);
        y += lineHeight;
    }
    // The full height of the lines, even where the rectangle clips them.
    return height;
}

// Shares setLines with drawText, so both break lines alike. Empty text measures 0 wide and one
// line high, and a long unbroken word can make the result wider than `width`.
Size measureText(Font font, std::string_view text, int width, const TextLayout& layout) {
    Size size;
    for (const SetLine& line : setLines(font, text, width, layout)) {
        size.width = std::max(size.width, tabbedWidth(font, line.text));
        size.height += fontMetrics(font).height;
    }
    return size;
}

}  // namespace loom
