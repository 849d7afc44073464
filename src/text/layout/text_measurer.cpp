/*
 * Works out where characters stand, one line at a time, from the fonts of the runs. `fitLine`
 * finds where a line ends: `fitSegment` fills the room up to a tab and `tabEnd` says where the
 * text goes on after it. `edgesOf` walks a finished line again with the same widths and tab rules,
 * adds the alignment that layout stored in `lines`, and justifies where needed. Faces and the
 * current run are cached, so changes to runs or styles during the measurer's life would go unseen.
 */
#include "text/layout/text_measurer.h"

#include "core/text/strings.h"
#include "text/layout/line_breaks.h"
#include "text/object/text_runs.h"

namespace loom {
namespace {

/// A number at a decimal tab keeps this far from what precedes it.
constexpr int kDecimalTabGap = 3;

/// The part of `spare` that the first `point` of `count` stretch points get together.
int stretchUpTo(int point, int count, int spare) {
    constexpr int64_t kOne = 1024;
    return point == count ? spare : int((spare * kOne / count * point + kOne / 2) / kOne);
}

}  // namespace

const TextMeasurer::Face& TextMeasurer::faceOf(const TextRun& run) {
    // The map does not move its elements when it grows, so a returned reference outlasts later
    // calls.
    const auto [known, isNew] = faces_.try_emplace(run.style);
    if (isNew) {
        const TextStyle& style = textRunStyle(object_, run);
        const bool keepsStoredMetrics = object_.charset != TextPlatform::Own && object_.editLocked;
        const FontSpec& spec = fontSpecLock(txtStyleFontSpecId(style));
        known->second = {txtStyleCreateFont(style),
                         keepsStoredMetrics ? fontMetricSet(spec) : fontMetricSet(spec, TextPlatform::Own),
                         style.styleBits & fontStylesIn(style.mask), style.colour};
    }
    return known->second;
}

// The run is looked up again just when the position leaves the current one. Characters are
// measured whole, so the position must be that of a first byte.
int TextMeasurer::advanceAt(int position) {
    if (!currentRun_.contains(position)) {
        const size_t index = textObjRunAt(object_, position);
        const TextRun& run = object_.runs[index];
        currentRun_ = textObjRunRange(object_, index);
        currentFont_ = run.hidden ? std::nullopt : std::optional(faceOf(run).font);
    }
    const char byte = object_.text[position];
    if (!currentFont_ || byte == kParagraphEnd) return 0;
    return textWidth(*currentFont_, byte == '\t' ? " " : strCharAt(object_.text, position));
}

// A negative first indent puts the paragraph's first line to the left of the others.
int TextMeasurer::indentedLeft(const ParaInfo& paragraph, int start) const {
    return paragraph.left + (textObjStartsParagraph(object_, start) ? paragraph.firstIndent : 0);
}

bool TextMeasurer::endsSegment(int position) const {
    return position >= object_.length() || object_.text[position] == '\t' ||
           object_.text[position] == kParagraphEnd;
}

/// Up to the next tab or CR; else up to the last break that fits, or without one the last character.
TextMeasurer::Fit TextMeasurer::fitSegment(int start, int room) {
    const std::string_view text = object_.text;
    Fit fit{start, 0};
    std::optional<Fit> lastBreak;
    std::optional<int> lastLetter;  // The character before, unless it is a blank.
    while (!endsSegment(fit.end)) {
        const bool isSpace = textIsSpaceAt(text, fit.end);
        // The break is noted before the character at hand, with the width up to there; in a row of
        // blanks the first one counts. With characters 6 wide and a room of 27, "ab cd" reaches 30
        // at the `d` and goes back to end 2 and width 12. `fitLine` then skips the blank.
        if (lastLetter && (isSpace || textBreakAllowed(text, *lastLetter, fit.end, BreakRule::Classes)))
            lastBreak = fit;
        const int width = fit.width + advanceAt(fit.end);
        if (width > room) return lastBreak.value_or(fit);
        lastLetter = isSpace ? std::nullopt : std::optional(fit.end);
        fit = {textObjNextChar(object_, fit.end), width};
    }
    return fit;
}

// For a decimal tab at x 100 with its stop at 150, "12.5" with digits 7 wide gives 14: the text
// starts at 136 and its point stands at 150.
int TextMeasurer::widthBeforePoint(int start, int most) {
    int width = 0;
    for (int at = start; at < object_.length() && width < most; at = textObjNextChar(object_, at)) {
        if (object_.text[at] == '.' || uint8_t(object_.text[at]) <= ' ') break;
        width += advanceAt(at);
    }
    // `most` is negative when the stop is too near; the text then starts at the stop itself.
    return std::max(std::min(width, most), 0);
}

/// Where the text goes on after the tab at `position` and `x`; nothing when the line has used up its stops.
std::optional<int> TextMeasurer::tabEnd(const ParaInfo& paragraph, int position, int x, int lineLeft) {
    const auto& tabs = paragraph.tabs;
    // Without a stop to the right of the line's start, a tab is as wide as a blank. If there are
    // such stops but none is left before the right edge, the empty result makes `fitLine` end the
    // line at the tab.
    if (tabs.empty() || tabs.back().x <= lineLeft) return x + advanceAt(position);
    const auto stop = std::ranges::find_if(tabs, [&](const TextTabStop& tab) { return tab.x > x; });
    if (stop == tabs.end() || stop->x >= paragraph.right) return std::nullopt;
    return stop->x - (stop->decimal ? widthBeforePoint(position + 1, stop->x - x - kDecimalTabGap) : 0);
}

TextMeasurer::Fit TextMeasurer::fitLine(const ParaInfo& paragraph, int start) {
    const int left = indentedLeft(paragraph, start);
    int x = left;
    int at = start;
    while (true) {
        const Fit segment = fitSegment(at, paragraph.right - x);
        x += segment.width;
        at = segment.end;
        if (at == object_.length() || object_.text[at] != '\t') break;

        std::optional<int> next = tabEnd(paragraph, at, x, left);
        // A tab that begins the line cannot be passed on to the next one, where it would meet the
        // same stops.
        if (!next && at == start) next = x + advanceAt(at);
        if (!next || *next > paragraph.right) break;
        x = *next;
        ++at;
    }
    at = textSkipSpaces(object_.text, at);
    // Takes one character even where none fits. Without this a narrow column would give empty
    // lines without end, as layout would not advance.
    if (at == start && at < object_.length() && object_.text[at] != kParagraphEnd) {
        x += advanceAt(at);
        at = textSkipSpaces(object_.text, textObjNextChar(object_, at));
    }
    // The CR belongs to the line that it ends.
    if (at < object_.length() && object_.text[at] == kParagraphEnd) ++at;
    return {at, x - left};
}

LineEdges TextMeasurer::edgesOf(int line) {
    const TextRange range{object_.lines[line].start, object_.lines[line + 1].start};
    const ParaInfo paragraph = textObjParaInfo(object_, range.start);
    const int left = indentedLeft(paragraph, range.start);
    // Tab stops are found from the unaligned edge, so `x` stays free of the alignment, which is
    // added as edges are stored.
    const int alignment = object_.lines[line].left - left;

    LineEdges edges{range, {}};
    edges.x.reserve(range.length() + 1);
    int x = left;
    for (int at = range.start; at < range.end;) {
        const int next = std::min(textObjNextChar(object_, at), range.end);
        // The bytes of one character share its left edge.
        edges.x.insert(edges.x.end(), next - at, x + alignment);
        const std::optional<int> stop =
            object_.text[at] == '\t' ? tabEnd(paragraph, at, x, left) : std::nullopt;
        x = stop ? *stop : x + advanceAt(at);
        at = next;
    }
    edges.x.push_back(x + alignment);

    // The last line of a paragraph or of the text is not stretched.
    const bool isWrapped = range.end < object_.length() && !textObjStartsParagraph(object_, range.end);
    if (paragraph.align == ParaAlign::Justify && isWrapped) justify(edges, paragraph.right);
    return edges;
}

/// The positions before which room is added: behind blanks, and between the pieces of double-byte text.
std::vector<int> TextMeasurer::stretchPoints(TextRange range) const {
    const std::string_view text = object_.text;
    std::vector<int> points;
    for (int at = range.start; at < range.end;) {
        const int next = textObjNextChar(object_, at);
        const bool partsPieces =
            next < range.end && !textIsSpaceAt(text, next) && textBreakAllowed(text, at, next, {});
        // Room before a tab would shift text against its stops, so the points found so far are
        // dropped and just what follows the last tab is stretched.
        if (text[at] == '\t')
            points.clear();
        else if (textIsSpaceAt(text, at) || partsPieces)
            points.push_back(next);
        at = next;
    }
    return points;
}

void TextMeasurer::justify(LineEdges& edges, int right) const {
    // Blanks at the end are left out, so that the last visible character, not a blank, reaches the
    // right edge.
    TextRange inked{edges.range.start, edges.range.start};
    for (int at = inked.start; at < edges.range.end; at = textObjNextChar(object_, at)) {
        if (!textIsSpaceAt(object_.text, at)) inked.end = textObjNextChar(object_, at);
    }
    const std::vector<int> points = stretchPoints(inked);
    const int spare = right - edges.at(inked.end);
    if (points.empty() || spare <= 0) return;

    // Edges move by the share of the points up to them. With points 3 and 6 and a spare of 5,
    // positions 3 to 5 move by 3 and those from 6 on by 5, trailing blanks included.
    for (int at = points.front(); at <= edges.range.end; ++at) {
        const int passed = int(std::ranges::upper_bound(points, at) - points.begin());
        edges.x[at - edges.range.start] += stretchUpTo(passed, int(points.size()), spare);
    }
}

}  // namespace loom
