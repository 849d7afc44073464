/*
 * Paints a text in layers whose order counts: box background, coloured marks, characters, and last
 * the highlight, which inverts what is already there. textObjDrawInRect brings the lines up to
 * date, clips to the wanted part and hands each line in it to LinePainter. That goes through the
 * runs of the line, sets font and colour for each, and splits it at tabs and stretched characters.
 */
#include "text/layout/text_drawing.h"

#include "graphics/colors/course_colors.h"
#include "graphics/ui_fonts.h"
#include "platform/drawing/blit.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text.h"
#include "text/editing/text_selection.h"
#include "text/layout/text_geometry.h"
#include "text/layout/text_layout.h"
#include "text/layout/text_measurer.h"
#include "text/layout/text_scrolling.h"
#include "text/object/text_runs.h"

namespace loom {
namespace {

/// Room around an inverted piece for glyphs that reach beyond their cells.
constexpr int kMaskMargin = 8;

bool fillsItsBox(DrawMode mode) {
    return mode == DrawMode::Matted || mode == DrawMode::Opaque || mode == DrawMode::Alpha;
}

// Depends on the order of DrawMode: the modes after Opaque, except Alpha, have the cells behind
// the characters painted.
bool fillsItsCells(DrawMode mode) { return mode > DrawMode::Opaque && mode != DrawMode::Alpha; }

/// Draws in the context's font through a mask, so that only the characters' own pixels are inverted.
bool drawInverted(Dc dc, Point baseline, std::string_view characters) {
    const Point inMask{kMaskMargin, kMaskMargin + fontMetrics(dc).ascent};
    const Rect area = Rect::at({}, textExtent(dc, characters)).inflated(kMaskMargin);
    const Bitmap mask(area.size(), BitmapKind::Mono);
    if (!mask) return false;
    mask.fill(kWhite);
    const OwnedDc maskDc(mask);
    // A new context starts with its own defaults, so font and spacing are copied; otherwise the
    // mask would not match the measured extent.
    fontSelectBaseline(maskDc, dcAttributes(dc).font);
    setCharacterExtra(maskDc, dcAttributes(dc).characterExtra);
    textOut(maskDc, inMask, characters);

    // A monochrome source is drawn with its black as the text colour and its white as the
    // background colour. XNOR with white leaves a pixel as it is, and with black inverts it.
    setTextColor(dc, kBlack);
    setBackgroundColor(dc, kWhite);
    drawBitmap(dc, baseline - inMask, mask, RasterOp::SourceXnor);
    return true;
}

class LinePainter {
public:
    LinePainter(const TextObject& object, Dc dc) : object_(object), dc_(dc), measurer_(object) {
        setTextSmoothing(dc, object.smooth && !object.active);
    }

    void paint(int line) {
        const LineEdges edges = measurer_.edgesOf(line);
        for (size_t index = textObjRunAt(object_, edges.range.start); index < object_.runs.size(); ++index) {
            const TextRun& run = object_.runs[index];
            if (run.start >= edges.range.end) break;
            if (run.hidden) continue;
            select(measurer_.faceOf(run));
            // A run can begin before the line or go on after it, so it is cut to the line. A
            // positive shift raises the text, as y grows downwards.
            paintRun(textObjRunRange(object_, index).clampedTo(edges.range), edges,
                     object_.lines[line].baseline - run.shift);
        }
    }

private:
    void select(const TextMeasurer::Face& face) {
        fontSelectBaseline(dc_, face.font);
        if (fillsItsCells(object_.mode)) setBackgroundMode(dc_, BackgroundMode::Opaque);
        setTextColor(
            dc_, (object_.mode == DrawMode::Erase ? colorFileBackground() : face.colour).paletteRelative());
    }

    /// In pieces between tabs. A stretched character is a piece by itself, so that its underline has no gap.
    void paintRun(TextRange range, const LineEdges& edges, int baseline) {
        const auto draw = [&](TextRange piece, int extra = 0) {
            drawPiece({edges.at(piece.start), baseline}, textObjGetText(object_, piece), extra);
        };
        int pending = range.start;
        for (int at = range.start, next = 0; at < range.end; at = next) {
            next = textObjNextChar(object_, at);
            const bool isBlank = object_.text[at] == '\t' || object_.text[at] == kParagraphEnd;
            // What the line gives the character beyond its own advance: edges at 40 and 52 with an
            // advance of 9 leave 3.
            const int extra = edges.at(next) - edges.at(at) - measurer_.advanceAt(at);
            if (!isBlank && extra == 0) continue;
            // For "ab", a tab and "c", the tab draws 0 to 2 and moves `pending` to 3; the last
            // call draws 3 to 4. The tab itself is not drawn.
            draw({std::exchange(pending, next), at});
            if (!isBlank) draw({at, next}, extra);
        }
        draw({pending, range.end});
    }

    void drawPiece(Point baseline, std::string_view characters, int extra) {
        if (characters.empty()) return;
        // Set for each piece, or the extra of a stretched character would carry over to the next.
        setCharacterExtra(dc_, extra);
        if (object_.mode != DrawMode::Inverse || !drawInverted(dc_, baseline, characters))
            textOut(dc_, baseline, characters);
    }

    const TextObject& object_;
    Dc dc_;
    TextMeasurer measurer_;
};

void paintMark(TextObject& object, Dc dc, const TextItem& mark) {
    // The bounds start crossed over, so that the first paragraph sets both. A hanging first line
    // widens the mark; an indented one does not narrow it.
    int left = object.textRect.right;
    int right = object.textRect.left;
    for (int at = mark.range.start; at < mark.range.end; at = textObjNextPara(object, at)) {
        const ParaInfo paragraph = textObjParaInfo(object, at);
        left = std::min(left, paragraph.left + std::min(paragraph.firstIndent, 0));
        right = std::max(right, paragraph.right);
    }
    for (const Rect& rect : textObjRangeRects(object, mark.range, left, right))
        fillRect(dc, rect, Color{uint32_t(mark.data)}.paletteRelative());
}

}  // namespace

void textObjDrawInRect(TextObject& object, Dc dc, std::optional<Rect> part) {
    if (!dcExists(dc)) return;
    static_cast<void>(textObjUpdateLines(object));
    // Puts back the clip, font and colours on every return from here on.
    const DcSaver saved(dc);
    const Rect visible = textObjVisibleRect(object);
    if (!intersectClipRect(dc, visible.intersected(part.value_or(visible)))) return;
    // The context may have been clipped before, so this can be less than `part`; only lines that
    // meet it are painted.
    const Rect area = clipBounds(dc);

    if (fillsItsBox(object.mode)) fillRect(dc, visible, object.backColour.paletteRelative());
    for (const TextItem& item : object.items) {
        if (item.kind == TextItemKind::Mark) paintMark(object, dc, item);
    }
    LinePainter painter(object, dc);
    for (int line = textObjLineAtY(object, area.top);
         line < object.lineCount() && object.lines[line].top < area.bottom; ++line)
        painter.paint(line);
    // The clip still holds, so just the part painted anew is inverted; inverting the rest again
    // would take its highlight away.
    if (object.active) textObjInvertRange(object, dc, object.selection);
}

void textObjDraw(TextObject& object, Dc dc) {
    textObjDrawInRect(object, dc);
    textObjUpdateCaret(object, dc);
}

void textObjDrawFrame(TextObject& object, Dc dc) {
    if (object.border > kNoTextBorder || (object.scrolling && object.active)) {
        Rect frame = textObjGetFullRect(object).inflated(kTextFrameWidth);
        --frame.right;
        frameRect(dc, frame, kBlack);
    }
    textObjDrawScrollBar(object, dc);
}

void textObjInvertRange(TextObject& object, Dc dc, TextRange range) {
    // A second call for the same range undoes the first.
    for (const Rect& rect : textObjRangeRects(object, range, object.frameRect.left, object.frameRect.right))
        invertRect(dc, rect.intersected(textObjVisibleRect(object)));
}

void textDrawUnderline(Dc dc, Color colour, int left, int right, int baseline) {
    if (left < right)
        fillRect(dc, Rect::at({left, baseline + 1}, {right - left, 1}), colour.paletteRelative());
}

}  // namespace loom
