/*
 * Draws the band above the text in edit, tells which marker lies under a point, and carries a
 * marker through a drag. tbRulerPress fills `drag` with a copy of the paragraph, tbRulerMove
 * changes just the marker's place in it, and tbRulerDraw paints the paragraph worked out from the
 * two. The text is left alone until tbRulerDrop writes the result through tbChangeEditText. Move
 * and drop read `drag` without a test, so they need a press that began one; tbRulerIsDragging
 * tells.
 */
#include "displayedit/typing/ruler.h"

#include "displayedit/typing/text_in_edit.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/drawing/shapes.h"
#include "text/formatting/text_formatting.h"
#include "text/formatting/text_ruler.h"

namespace loom {
namespace {

/// Above the top of the text.
constexpr int kLineHeight = 8;
/// The indents stay this far inside the text's box, and tab stops this far inside the indents.
constexpr int kMargin = 5;
constexpr int kTabInset = 8;
/// How near a press must be to a tab stop, and how near a first line must come to snap to the others.
constexpr int kReach = 6;
/// An indent that is dragged left of this goes as far as it can.
constexpr int kNearWindowEdge = 24;

constexpr Color kIndentColor = Color::hex(0x2F7DE1);
constexpr Color kTabColor = Color::hex(0xE8890C);

// Around the marker's x and the top of the text.
constexpr Rect kLeftMarkerArea{-2, -17, 9, -8};
constexpr Rect kRightMarkerArea{-8, -16, 3, 2};
// Lies below the area of the left marker, -6 to 0 against -17 to -8, so both can be grabbed when
// the first line has no indent and they share one x.
constexpr Rect kFirstMarkerArea{-5, -6, 3, 0};
// This and the band's top are distances up from the top of the text. They exceed kRulerHeight, so
// a point slightly above the painted band still hits.
constexpr int kTabAreaTop = 20;
constexpr int kBandTop = 17;
using Triangle = std::array<Point, 3>;
constexpr Triangle kLeftMarker{{{0, -15}, {6, -12}, {0, -9}}};
constexpr Triangle kRightMarker{{{0, -14}, {-6, -8}, {0, -2}}};
constexpr Triangle kFirstMarker{{{-3, -2}, {0, -6}, {3, -2}}};
constexpr Triangle kTabMarker{{{-3, -12}, {3, -12}, {0, -9}}};
constexpr Rect kDecimalPoint{-1, -15, 2, -13};

// `start` stays as it was at the press, so that each move is clamped and drawn from the same
// paragraph and no rounding or clamping adds up.
struct RulerDrag {
    ObjectHandle part = ObjectHandle::None;
    bool shift = false;
    // Marker minus pointer at the press. A marker at 100 that is grabbed at 103 gives -3, so a
    // pointer at 120 puts it at 117 and it does not jump.
    int grabOffset = 0;
    ParaInfo start;
    // Index into the tabs of `start`; it has a meaning just for kTabAreaHandle.
    size_t tab = 0;
    int x = 0;  ///< Of the marker now.
    // Stays true even when the marker comes back to its place. It tells a drag of a tab stop from
    // a click, which changes the stop's kind.
    bool moved = false;
};
std::optional<RulerDrag> drag;

ParaInfo paragraphOf(EditableText& text) { return textObjGetState(text.text()).paragraph; }
RulerMarkers markersOf(const ParaInfo& para) { return {para.left, para.firstIndent, para.right}; }

// A text from 100 to 400 lets the indents go from 105 to 395.
RulerLimits limitsOf(const EditableText& text) {
    return {text.text().textRect.left + kMargin, text.text().textRect.right - kMargin};
}

// Both ends are excluded: with indents at 20 and 300, stops from 29 to 291 count.
bool isInTabArea(const ParaInfo& para, int x) {
    return x > para.left + kTabInset && x < para.right - kTabInset;
}

/// The paragraph as the drag would leave it.
ParaInfo draggedParagraph() {
    ParaInfo para = drag->start;
    if (drag->part == kTabAreaHandle) {
        para.tabs[drag->tab].x = drag->x;
    } else if (drag->part == kFirstLineHandle) {
        // The first line is kept relative to the left indent, while the marker's x is absolute.
        para.firstIndent = drag->x - para.left;
    } else if (drag->part == kRightIndentHandle) {
        para.right = drag->x;
    } else {
        // With shift the first line keeps its place. Left 50 and indent 20 put it at 70; with the
        // edge at 60 the indent becomes 10. This needs the old left, so it comes before the
        // assignment.
        if (drag->shift) para.firstIndent += para.left - drag->x;
        para.left = drag->x;
    }
    return para;
}

// Holds the dragged marker against the other two as they were at the press. Tab stops go
// unclamped, since pulling one out of its area is how it is deleted.
int clampedMarker(int x, RulerLimits limits) {
    const RulerMarkers at = markersOf(drag->start);
    if (drag->part == kFirstLineHandle)
        return at.left + rulerClampFirst({at.left, x - at.left, at.right}, limits);
    // With shift the first line does not travel with the edge, so its indent takes no part in the
    // limit.
    if (drag->part == kLeftIndentHandle)
        return rulerClampLeft({x, drag->shift ? 0 : at.firstIndent, at.right}, limits);
    return drag->part == kRightIndentHandle ? rulerClampRight({at.left, at.firstIndent, x}, limits) : x;
}

void drawMarker(Dc dc, Triangle corners, Point at, Color color) {
    for (Point& corner : corners) corner += at;
    setPen(dc, {color});
    setBrush(dc, Brush::solid(color));
    drawPolygon(dc, corners);
}

// ---- Dropping

int snappedIndent(int indent, int former) {
    // Snaps just when the indent gets nearer to zero than it was. From 20, a drop at 5 gives 0;
    // from 3, a drop at 4 stays 4; from 0, small indents can still be set.
    return std::abs(indent) < kReach && std::abs(indent) < std::abs(former) ? 0 : indent;
}

// Counts for a move to the left only: from 60 to 20 gives 0, but from 10 to 15 stays 15. The
// limits then turn the 0 into the leftmost place allowed.
int droppedEdge(int x, int former) { return x < former && x < kNearWindowEdge ? 0 : x; }

// The stop is named by its place at the press, which is still its place in the text, as the drag
// changed only the copy.
void dropTab(TextObject& text, const RulerDrag& dropped) {
    const TextTabStop stop = dropped.start.tabs[dropped.tab];
    if (!dropped.moved) return textObjRulerSetTabKind(text, stop.x, !stop.decimal);
    if (!isInTabArea(dropped.start, dropped.x)) return textObjRulerDeleteTab(text, stop.x);
    textObjRulerMoveTab(text, stop.x, dropped.x);
}

void dropLeftIndent(TextObject& text, const RulerDrag& dropped, RulerLimits limits) {
    const ParaInfo& start = dropped.start;
    const int left = std::max(droppedEdge(dropped.x, start.left), limits.low);
    if (!dropped.shift) return textObjRulerSetLeftIndents(text, left, limits);
    // The indent is clamped against the edge, so the first line gets its place once the edge has moved.
    const int firstLine = start.left + start.firstIndent;
    // Near the first line, the edge snaps to it. With the first line at 70 and the edge dropped at
    // 68, the rest of 2 becomes 0 and the edge goes to 70.
    const int indent = snappedIndent(firstLine - left, start.firstIndent);
    // Cleared first, so that the old indent does not count when the edge is set; the drag was
    // clamped with an indent of 0 as well.
    textObjRulerSetFirstIndent(text, 0, limits);
    textObjRulerSetLeftIndents(text, firstLine - indent, limits);
    textObjRulerSetFirstIndent(text, indent, limits);
}

void drop(TextObject& text, const RulerDrag& dropped, RulerLimits limits) {
    const ParaInfo& start = dropped.start;
    if (dropped.part == kTabAreaHandle) return dropTab(text, dropped);
    if (dropped.part == kLeftIndentHandle) return dropLeftIndent(text, dropped, limits);
    if (dropped.part == kRightIndentHandle)
        return textObjRulerSetRightIndent(text, droppedEdge(dropped.x, start.right), limits);
    // What is left is the first line. Its absolute place is turned back into an indent from the
    // left edge.
    textObjRulerSetFirstIndent(text, snappedIndent(dropped.x - start.left, start.firstIndent), limits);
}

}  // namespace

void tbRulerDraw(Dc dc, EditableText& text) {
    const DcSaver saved(dc);
    const Rect box = text.bounds();
    const Color paper = text.text().backColour;
    const Color ink = paper.plain() == kBlack ? kWhite : kBlack;
    fillRect(dc, {box.left, box.top - kRulerHeight, box.right, box.top}, paper);
    fillRect(dc, {box.left, box.top - kLineHeight, box.right, box.top - kLineHeight + 1}, ink);

    const ParaInfo para = drag ? draggedParagraph() : paragraphOf(text);
    for (const TextTabStop& stop : para.tabs) {
        // Stops outside the indents are kept but not shown. One that is dragged out thus vanishes,
        // just as the drop will delete it.
        if (!isInTabArea(para, stop.x)) continue;
        drawMarker(dc, kTabMarker, {stop.x, box.top}, kTabColor);
        if (stop.decimal) fillRect(dc, kDecimalPoint.moved({stop.x, box.top}), ink);
    }
    drawMarker(dc, kFirstMarker, {para.left + para.firstIndent, box.top}, kIndentColor);
    drawMarker(dc, kLeftMarker, {para.left, box.top}, kIndentColor);
    drawMarker(dc, kRightMarker, {para.right, box.top}, kIndentColor);
    // A guide line through the height of the text, left out while the marker is beside the box.
    if (drag && drag->x >= box.left && drag->x < box.right)
        fillRect(dc, {drag->x, box.top - kLineHeight, drag->x + 1, box.bottom}, kIndentColor);
}

ObjectHandle tbRulerHitTest(EditableText& text, Point point) {
    const Rect box = text.bounds();
    const ParaInfo para = paragraphOf(text);
    const std::pair<ObjectHandle, Rect> parts[] = {
        {kLeftIndentHandle, kLeftMarkerArea.moved({para.left, box.top})},
        {kRightIndentHandle, kRightMarkerArea.moved({para.right, box.top})},
        {kFirstLineHandle, kFirstMarkerArea.moved({para.left + para.firstIndent, box.top})},
        {kTabAreaHandle,
         {para.left + kTabInset, box.top - kTabAreaTop, para.right - kTabInset, box.top - kLineHeight}},
        {kRulerBandHandle, {box.left, box.top - kBandTop, box.right, box.top}},
    };
    // The first hit wins, so the order matters: the markers go before the tab area, whose ends
    // they overlap, and the band comes last because it lies behind them.
    for (const auto& [part, area] : parts) {
        if (area.contains(point)) return part;
    }
    return ObjectHandle::None;
}

void tbRulerRepaint(const EditableText& text) {
    const Rect box = text.bounds();
    screenInvalidateHandles(
        Rect{box.left, box.top - kRulerHeight, box.right, box.bottom}.inflated(kHandleReach));
}

// Finds how far the clamping would push back the indent on the side that moves, and gives the
// bounds that much back. If narrowing by 300 takes a left indent from 20 to 320 but 280 is the
// limit, the left edge returns by 40.
Rect tbTextKeepIndents(EditableText& text, Rect bounds) {
    const int narrowing = text.bounds().width() - bounds.width();
    if (narrowing <= 0) return bounds;
    const RulerMarkers at = markersOf(paragraphOf(text));
    const RulerLimits limits{text.text().textRect.left, text.text().textRect.right};
    // With the right edge not moved inwards, it is the left edge that was dragged.
    if (bounds.right >= text.bounds().right) {
        const int left = at.left + narrowing;
        bounds.left -= std::max(left - rulerClampLeft({left, at.firstIndent, at.right}, limits), 0);
    } else {
        const int right = at.right - narrowing;
        bounds.right += std::max(rulerClampRight({at.left, at.firstIndent, right}, limits) - right, 0);
    }
    return bounds;
}

void tbRulerPress(EditableText& text, ObjectHandle part, int x, bool shift) {
    RulerDrag begun{.part = part, .shift = shift, .start = paragraphOf(text)};
    const ParaInfo& para = begun.start;
    if (part == kTabAreaHandle) {
        const auto stop =
            std::ranges::find_if(para.tabs, [x](TextTabStop tab) { return std::abs(tab.x - x) <= kReach; });
        // The new stop is added at once and no drag begins, so the moves that follow do not carry
        // it along.
        if (stop == para.tabs.end()) {
            tbChangeEditText([x](TextObject& changed) { textObjRulerAddTab(changed, x, false); });
            return;
        }
        // The first stop of the list within reach is taken, even if a later one is nearer.
        begun.tab = stop - para.tabs.begin();
        begun.x = stop->x;
    } else {
        begun.x = part == kRightIndentHandle ? para.right
                                             : para.left + (part == kFirstLineHandle ? para.firstIndent : 0);
    }
    begun.grabOffset = begun.x - x;
    drag = begun;
    tbRulerRepaint(text);
}

bool tbRulerIsDragging() { return drag.has_value(); }

void tbRulerMove(EditableText& text, int x) {
    const int marker = clampedMarker(x + drag->grabOffset, limitsOf(text));
    drag->moved |= std::exchange(drag->x, marker) != marker;
    tbRulerRepaint(text);
}

void tbRulerDrop(EditableText& text) {
    // Emptied before the change, so that painting afterwards shows the paragraph as stored; the
    // change works from the copy.
    const RulerDrag dropped = *std::exchange(drag, {});
    tbChangeEditText([&](TextObject& changed) { drop(changed, dropped, limitsOf(text)); });
}

// Nothing needs to be put back, as a drag does not touch the text.
void tbRulerCancel() { drag.reset(); }

}  // namespace loom
