/*
 * Converts between positions in the text, lines and points, and finds the word around a position.
 * The functions that need lines bring them up to date first, directly or through another, and the
 * local helpers rely on that. `lines` has one entry more than there are lines, whose top is the
 * bottom of the last line. A position where a line wraps belongs to two lines, so the caret's line
 * needs more than the position.
 */
#include "text/layout/text_geometry.h"

#include "platform/text/code_page.h"
#include "text/layout/line_breaks.h"
#include "text/layout/text_layout.h"
#include "text/layout/text_measurer.h"

namespace loom {
namespace {

constexpr BreakRules kWordRules = BreakRule::WordSelection | BreakRule::SymbolsAreLetters;

void updateLines(TextObject& object) { static_cast<void>(textObjUpdateLines(object)); }

bool isWordCharAt(const TextObject& object, int position) {
    // Bytes are compared unsigned, or those above 127 could count as less than a blank. Positions
    // outside the text give false, which ends the word loops.
    return position >= 0 && position < object.length() && uint8_t(object.text[position]) > ' ';
}

Rect caretRectIn(const TextObject& object, int line, int position) {
    const int x = TextMeasurer(object).edgesOf(line).at(position);
    return {x, object.lines[line].top, x + 1, object.lines[line + 1].top};
}

/// The character of the line that reaches beyond `x`; the end of the line when none does.
int characterReaching(const TextObject& object, const LineEdges& edges, int x) {
    int position = edges.range.start;
    while (position < edges.range.end && edges.at(textObjNextChar(object, position)) <= x)
        position = textObjNextChar(object, position);
    return std::min(position, edges.range.end);
}

}  // namespace

int textObjLineAtY(TextObject& object, int y) {
    updateLines(object);
    const auto lines = std::span(object.lines).first(object.lineCount());
    return std::max(int(std::ranges::upper_bound(lines, y, {}, &TextLine::top) - lines.begin()) - 1, 0);
}

int textObjLineOfPos(TextObject& object, int position) {
    updateLines(object);
    const int line = textObjLineAt(object, position);
    const bool isAtWrap = position == object.lines[line].start && !textObjStartsParagraph(object, position);
    const bool staysAbove = isAtWrap && (object.caretAtLineEnd || object.text[position] == '\t');
    return staysAbove ? line - 1 : line;
}

Rect textObjPointFromPos(TextObject& object, int position) {
    return caretRectIn(object, textObjLineOfPos(object, position), position);
}

std::optional<int> textObjCharAtPoint(TextObject& object, Point point) {
    const int line = textObjLineAtY(object, point.y);
    const LineEdges edges = TextMeasurer(object).edgesOf(line);
    const Rect inked{edges.x.front(), object.lines.front().top, edges.x.back(), object.lines.back().top};
    // Unlike textObjPosFromPoint this takes no nearest character: outside the lines there is no
    // result.
    if (!inked.contains(point)) return std::nullopt;
    return characterReaching(object, edges, point.x);
}

TextInsertionPoint textObjPosFromPoint(TextObject& object, Point point) {
    const int line = textObjLineAtY(object, point.y);
    if (point.y < object.lines.front().top) return {0};
    if (point.y >= object.lines.back().top) return {object.length()};

    const LineEdges edges = TextMeasurer(object).edgesOf(line);
    TextInsertionPoint result{characterReaching(object, edges, point.x)};
    const int next = textObjNextChar(object, result.position);
    // Rounds to the nearer edge: between 40 and 50, 46 goes forward and 45 stays.
    if (result.position < edges.range.end && edges.at(next) - point.x < point.x - edges.at(result.position))
        result = {.position = next, .roundedForward = true};

    // Past the end of a line that closes a paragraph, the position goes back before the
    // paragraph's end character, or it would be in the next paragraph. At a wrap it stays, and
    // `atLineEnd` tells that this line is meant and not the next.
    if (result.position == edges.range.end && !edges.range.empty()) {
        if (textObjStartsParagraph(object, result.position))
            --result.position;
        else
            result.atLineEnd = result.position < object.length();
    }
    return result;
}

std::vector<Rect> textObjRangeRects(TextObject& object, TextRange range, int left, int right) {
    range = range.clampedTo(object.all());
    if (range.empty()) return {};
    updateLines(object);
    const Rect from = caretRectIn(object, textObjLineAt(object, range.start), range.start);
    const Rect to = caretRectIn(object, textObjLineAt(object, range.end), range.end);
    if (from.top == to.top) return {{from.left, from.top, to.left, to.bottom}};

    // The rest of the first line, the full lines between, and the start of the last. For two
    // adjacent lines the middle one has no height and is removed.
    std::vector<Rect> rects{{from.left, from.top, right, from.bottom},
                            {left, from.bottom, right, to.top},
                            {left, to.top, to.left, to.bottom}};
    std::erase_if(rects, [](const Rect& rect) { return rect.empty(); });
    return rects;
}

int textObjWordStart(const TextObject& object, int position) {
    if (isDoubleByteMode()) return textPrevBreak(object.text, position, kWordRules | BreakRule::KeepSpace);
    // In "one two" position 1 gives 0, while the blank at 3 stays, as a word precedes it. After
    // another character outside a word it goes back by one.
    if (!isWordCharAt(object, position))
        return position > 0 && !isWordCharAt(object, position - 1) ? position - 1 : position;
    while (isWordCharAt(object, position - 1)) --position;
    return position;
}

int textObjWordEnd(const TextObject& object, int position) {
    if (isDoubleByteMode())
        return textNextBreak(object.text, position, kWordRules | BreakRule::StopAfterSpaces);
    if (!isWordCharAt(object, position)) return textObjNextChar(object, position);
    while (isWordCharAt(object, position)) ++position;
    return position;
}

std::optional<TextHitInfo> textObjHitInfo(TextObject& object, Point point) {
    const std::optional<int> position = textObjCharAtPoint(object, point);
    // textObjCharAtPoint also finds text that is scrolled out of sight, hence the second test.
    if (!position || !textObjVisibleRect(object).contains(point)) return std::nullopt;
    const TextRange word{textObjWordStart(object, *position), textObjWordEnd(object, *position)};
    return TextHitInfo{textObjLineAt(object, *position) + 1, textObjCountChars(object, *position, "\r") + 1,
                       std::string(textObjGetText(object, word))};
}

}  // namespace loom
