/*
 * Breaks a text into lines and keeps its rectangles in step with them. `staleFrom` marks where the
 * lines stop being right; `textObjUpdateLines` rebuilds the runs and then has a `LineMaker` remake
 * the lines from just before that place, with a `TextMeasurer` deciding where they end. The new
 * list replaces `object.lines`; its closing entry holds the end of the text and the bottom of the
 * last line. What needs painting gathers in `changedArea` until `textObjLayout` hands it out.
 */
#include "text/layout/text_layout.h"

#include "core/alerts/alerts.h"
#include "core/time/wait_cursor.h"
#include "platform/base/arithmetic.h"
#include "text/layout/text_measurer.h"
#include "text/layout/text_scrolling.h"
#include "text/object/text_runs.h"

namespace loom {
namespace {

/// Laying out a text this long from its start takes long enough for the busy cursor.
constexpr int kLongLayoutLength = 5000;

constexpr FontStyles kShiftedStyles = FontStyle::Superscript | FontStyle::Subscript;

// The largest extents above and below the baseline among the runs of a line.
struct LineHeight {
    int ascent = 0;
    int descent = 0;  ///< With the leading.
};

// Below `kSingleLineSpacing` the value is added to the height; from there on it counts half lines
// beyond the two of single spacing. Halves are rounded up: a height of 13 gives 2 * 7 = 14, and 3
// * 7 = 21 one step further.
int lineAdvance(LineHeight height, int spacing) {
    constexpr int kHalvesOfALine = 2;
    const int total = height.ascent + height.descent;
    const int advance = spacing < kSingleLineSpacing ? total + spacing
                                                     : (spacing - kSingleLineSpacing + kHalvesOfALine) *
                                                           ((total + 1) / kHalvesOfALine);
    // A spacing that takes away more than the height gives 0, so line tops do not run backwards.
    return saturate<int16_t>(std::max(advance, 0));
}

// At right alignment a hanging indent is taken off the spare room: between 20 and 120, a line that
// begins at 10 and is 50 wide has 60 to spare and moves by 50.
int alignmentOffset(const ParaInfo& paragraph, int left, int width) {
    const int spare = std::max(paragraph.right - left - width, 0);
    if (paragraph.align == ParaAlign::Center) return spare / 2;
    return paragraph.align == ParaAlign::Right ? spare + std::min(left - paragraph.left, 0) : 0;
}

// Reads the old lines without changing them, so that a failure can leave them in place. The shifts
// of the runs are written, though.
class LineMaker {
public:
    explicit LineMaker(TextObject& object) : object_(object), measurer_(object) {}

    /// The text's lines, made anew from that one on; nothing when they would be too many.
    std::optional<std::vector<TextLine>> makeFrom(int first) {
        // `heightOf` reads the shifts, so they are set before the first line is made.
        shiftRuns();
        std::vector<TextLine> lines(object_.lines.begin(), object_.lines.begin() + first);
        // The change lies behind the old entry's start, so its start and top still hold.
        TextLine line = first > 0 ? object_.lines[first] : TextLine{.top = object_.frameRect.top};
        ParaInfo paragraph = textObjParaInfo(object_, line.start);
        for (bool more = true; more;) {
            // Counts the closing entry too: with 4679 lines made, one more still fits; with 4680
            // it gives up.
            if (lines.size() + 1 >= kMaxLineEntries) return std::nullopt;
            waitCursorTick();
            const TextMeasurer::Fit fit = measurer_.fitLine(paragraph, line.start);
            const LineHeight height = heightOf({line.start, fit.end});
            line.left = measurer_.indentedLeft(paragraph, line.start);
            line.left += alignmentOffset(paragraph, line.left, fit.width);
            line.baseline = line.top + height.ascent;
            lines.push_back(line);

            // The first test stops the loop at an empty last line, which ends where it starts. An
            // empty text passes once and gets one line.
            const bool endsParagraph = fit.end > line.start && textObjStartsParagraph(object_, fit.end);
            if (endsParagraph) paragraph = textObjParaInfo(object_, fit.end);
            more = endsParagraph || fit.end < object_.length();
            line.start = fit.end;
            line.top += lineAdvance(height, object_.lineSpacing);
        }
        // Readers take the end and bottom of line i from entry i + 1, so the last line needs this
        // entry.
        line.baseline = line.top;
        lines.push_back(line);
        return lines;
    }

private:
    /// Raised and lowered runs move by half the ascent of the ordinary run before them.
    void shiftRuns() {
        // Until an ordinary run comes, the first run lends its ascent. After an ascent of 12,
        // raised runs get 6 and lowered ones -6.
        int offset = measurer_.faceOf(object_.runs.front()).metrics.ascent / 2;
        for (TextRun& run : object_.runs) {
            const TextMeasurer::Face& face = measurer_.faceOf(run);
            if (face.styles.hasAny(kShiftedStyles)) {
                run.shift = face.styles.has(FontStyle::Superscript) ? offset : -offset;
            } else {
                run.shift = 0;
                offset = face.metrics.ascent / 2;
            }
        }
    }

    // An ascent of 8 raised by 6 asks for 14. The loop body runs once even for an empty range, so
    // an empty line takes its height from the run at its start.
    LineHeight heightOf(TextRange range) {
        LineHeight height;
        size_t index = textObjRunAt(object_, range.start);
        do {
            const TextRun& run = object_.runs[index];
            const FontLineMetrics& metrics = measurer_.faceOf(run).metrics;
            height.ascent = std::max(height.ascent, metrics.ascent + std::max(run.shift, 0));
            height.descent =
                std::max(height.descent, metrics.descent + metrics.leading + std::max(-run.shift, 0));
        } while (++index < object_.runs.size() && object_.runs[index].start < range.end);
        return height;
    }

    TextObject& object_;
    TextMeasurer measurer_;
};

/// The old lines stay, but none of them may reach beyond the text as it is now.
void refuseTooManyLines(TextObject& object) {
    for (TextLine& line : object.lines) line.start = std::min(line.start, object.length());
    // Set outright, because the text may also have grown.
    object.lines.back().start = object.length();
    alertShow(Alert::TextOperationFailed, TextOperationFailedMessage::TooManyLines);
}

Error layOutStaleLines(TextObject& object) {
    std::optional<WaitCursor> busy;
    if (object.staleFrom == kAllLinesStale && object.length() > kLongLayoutLength) busy.emplace();
    if (object.scrollBar) object.frameRect.top = object.textRect.top - object.scrollBar->position;
    const bool hasMoved = object.lines.front().top != object.frameRect.top;
    const int changed = hasMoved ? 0 : textObjLineAt(object, object.staleFrom);
    // Cleared before the attempt, so a refused layout, with its alert, is not repeated until
    // something is marked stale again.
    object.staleFrom = kNoLineStale;

    // A word that has become shorter may now fit on the line before.
    const int first = std::max(changed - 1, 0);
    std::optional<std::vector<TextLine>> lines = LineMaker(object).makeFrom(first);
    if (!lines) {
        refuseTooManyLines(object);
        return Error::TooManyLines;
    }

    const bool firstIsUnchanged = (*lines)[first + 1].start == object.lines[first + 1].start;
    const int top = (*lines)[firstIsUnchanged ? changed : first].top;
    // When the text shrinks, the strip that it has left needs painting too.
    const int bottom = std::max(lines->back().top, object.lines.back().top);
    object.changedArea =
        object.changedArea.united({object.textRect.left, top, object.textRect.right, bottom});
    object.lines = std::move(*lines);
    return Error::None;
}

}  // namespace

int textObjLineAt(const TextObject& object, int position) {
    const auto lines = std::span(object.lines).first(object.lineCount());
    return std::max(int(std::ranges::upper_bound(lines, position, {}, &TextLine::start) - lines.begin()) - 1,
                    0);
}

Error textObjUpdateLines(TextObject& object) {
    // Runs come first, since measuring finds its fonts through them.
    const Error runError = textObjRebuildRuns(object);
    const Error lineError = object.staleFrom == kNoLineStale ? Error::None : layOutStaleLines(object);
    // Scrolling has moved the tops up; adding the position gives the bottom of the unscrolled
    // text.
    object.textRect.bottom = object.lines.back().top + textObjGetScrollPos(object);
    return failed(lineError) ? lineError : runError;
}

TextLayoutResult textObjLayout(TextObject& object) {
    const Error error = textObjUpdateLines(object);
    if (object.scrollBar) {
        // Setting the same position again clamps it, in case the text has become shorter. A
        // pending caret request waits until the text is active.
        textObjSetScrollPos(object, object.scrollBar->position);
        if (object.active && object.scrollBar->caretPending) textObjScrollToCaret(object);
    }
    return {textObjVisibleRect(object).bottom, std::exchange(object.changedArea, {}), error};
}

TextLayoutResult textObjLayoutAll(TextObject& object) {
    textObjInvalidateLayout(object);
    return textObjLayout(object);
}

void textObjSetLineSpacing(TextObject& object, int16_t spacing) {
    object.lineSpacing = spacing;
    textObjInvalidateLayout(object);
}

void textObjMoveLines(TextObject& object, Point offset) {
    for (TextLine& line : object.lines)
        line = {line.start, line.top + offset.y, line.left + offset.x, line.baseline + offset.y};
}

void textObjMoveFrame(TextObject& object, const Rect& frame) {
    const Rect old = std::exchange(object.frameRect, frame);
    // An endless frame has a fixed mark as its bottom, so moving its top alters the computed
    // height without affecting the layout.
    const bool keepsHeight = frame.height() == old.height() || frame.bottom == kEndlessFrameBottom;
    textObjMoveLines(object, frame.topLeft() - old.topLeft());
    if (frame.width() != old.width() || !keepsHeight) textObjInvalidateLayout(object);
}

void textObjMoveBy(TextObject& object, Point offset) {
    Rect frame = object.frameRect.moved(offset);
    // The move has shifted the mark as well; it is compared for equality and must be put back.
    if (object.frameRect.bottom == kEndlessFrameBottom) frame.bottom = kEndlessFrameBottom;
    textObjMoveFrame(object, frame);
    object.textRect = object.textRect.moved(offset);
}

Rect textObjVisibleRect(const TextObject& object) {
    Rect visible = object.textRect;
    visible.bottom += textObjGetScrollOffset(object);
    return visible;
}

Rect textObjGetFullRect(const TextObject& object) {
    Rect full = textObjVisibleRect(object);
    if (object.scrollBar) full.right += kTextScrollBarWidth;
    return full;
}

void textObjSetFullRect(TextObject& object, const Rect& rect) {
    if (!object.scrollBar) return textObjSetTextRect(object, rect);
    // `textRect` keeps the height of the whole text; the given height goes to the scroll bar.
    object.textRect =
        Rect::at(rect.topLeft(), {rect.width() - kTextScrollBarWidth, object.textRect.height()});
    object.scrollBar->visibleHeight = std::max(rect.height(), kMinScrollHeight);
}

Rect textObjGetOuterRect(const TextObject& object) {
    Rect outer = textObjVisibleRect(object).inflated(object.border > kNoTextBorder ? kTextFrameWidth : 0);
    outer.right += textObjScrollBarWidth(object);
    return outer;
}

// Measured to the start of the next line, so blanks at which a line was broken count.
int textObjWidestLine(TextObject& object) {
    static_cast<void>(textObjUpdateLines(object));
    TextMeasurer measurer(object);
    int widest = object.lines.front().left;
    for (int line = 0; line < object.lineCount(); ++line)
        widest = std::max(widest, measurer.edgesOf(line).x.back());
    return widest;
}

int textObjPageEnd(TextObject& object, int position, int pageHeight) {
    if (position >= object.length()) return 0;
    static_cast<void>(textObjUpdateLines(object));
    int line = textObjLineAt(object, position);
    const int limit = object.lines[line].top + pageHeight;
    while (line < object.lineCount() && object.lines[line + 1].top <= limit) ++line;
    return object.lines[line].start;
}

}  // namespace loom
