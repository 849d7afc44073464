/*
 * Turns a graphic style into a pen, a brush and a mix, and draws shapes with them. Shapes fitted
 * into a rectangle pass through paintInside, which thins the pen and insets the rectangle, and
 * then paintInStyle; polygons go to paintInStyle directly. That one may run its callback twice, so
 * a callback must do nothing but draw. The framing functions use no style and only take the brush
 * away.
 */
#include "graphics/shapes/primitives.h"

#include "graphics/shapes/style_tools.h"
#include "platform/drawing/shapes.h"

namespace loom {
namespace {

GraphicStyle fillOnly(GraphicStyle style) {
    style.penOn = false;
    return style;
}

GraphicStyle outlineOnly(GraphicStyle style) {
    style.fillOn = false;
    return style;
}

/// Whether the background of the fill pattern is left as it is. Only a white one can be transparent.
bool fillIsSeeThrough(const GraphicStyle& style) {
    if (!style.fillOn || style.fillPattern == kSolidPattern) return false;
    return style.mode == DrawMode::Erase ||
           (style.mode == DrawMode::Transparent && style.fillBackground.plain() == kWhite);
}

Color fillColorOf(const GraphicStyle& style, Color erase) {
    // Under Xor white flips every bit and black none: a channel of 0x30 becomes 0xCF under the
    // foreground and stays 0x30 under the black background.
    if (style.mode == DrawMode::Inverse) return kWhite;
    return (style.mode == DrawMode::Erase ? erase : style.fillColor).paletteRelative();
}

void selectFill(Dc dc, const GraphicStyle& style, Color foreground, Color background) {
    if (!style.fillOn) return setBrush(dc, Brush::none());
    if (style.fillPattern == kSolidPattern) return setBrush(dc, Brush::solid(foreground));
    setBrush(dc, Brush::patterned(style.fillPattern));
    // A patterned brush takes its two colours from the context's text and background colours; the
    // DcSaver in paintInStyle brings the old ones back.
    setTextColor(dc, foreground);
    setBackgroundColor(dc, background);
}

/// Calls `draw` with the style's tools. A see-through fill takes two passes: the first makes white what the
/// shape covers, and the second colours just that.
template <class Draw>
void paintInStyle(Dc dc, const GraphicStyle& style, Color erase, Draw draw) {
    const DcSaver saved(dc);
    Color background = style.mode == DrawMode::Inverse ? kBlack : style.fillBackground.paletteRelative();
    Mix mix = mixOf(style);
    if (fillIsSeeThrough(style)) {
        setPen(dc, penOf(style, kWhite));
        selectFill(dc, style, kWhite, kBlack);
        setMix(dc, Mix::Or);
        draw();
        // A channel of 0x30 is now 0xFF under the foreground and still 0x30 in the gaps, where
        // black was or-ed in. And with 0x80 makes the first 0x80, while a white background keeps
        // the gaps at 0x30.
        background = kWhite;
        mix = Mix::And;
    }
    setPen(dc, penOf(style, strokeColorOf(style, erase)));
    selectFill(dc, style, fillColorOf(style, erase), background);
    setMix(dc, mix);
    draw();
}

/// For the shapes that `draw(rect)` fits into a rectangle. A pen that is thicker than it is made thinner.
template <class Draw>
void paintInside(Dc dc, GraphicStyle style, const Rect& rect, Color erase, Draw draw) {
    // The edges may be swapped, hence the absolute sizes. In a rectangle of 30 by 4 a pen of 6
    // becomes 4; in an empty one it becomes 1.
    const int room = std::max(std::min(std::abs(rect.width()), std::abs(rect.height())), 1);
    style.penSize = {std::min(style.penSize.width, room), std::min(style.penSize.height, room)};
    paintInStyle(dc, style, erase, [&] { draw(gfxInsetForPen(style, rect)); });
}

template <class Draw>
void frameWith(Dc dc, Draw draw) {
    const DcSaver saved(dc);
    setBrush(dc, Brush::none());
    draw();
}

}  // namespace

Rect gfxInsetForPen(const GraphicStyle& style, const Rect& rect) {
    // Edges 0, 0, 10, 10 become 0, 0, 11, 11 without a pen, 1, 1, 9, 9 with a pen of 3 and 2, 2,
    // 9, 9 with a pen of 4.
    const int size = style.penOn ? style.penSize.height : 0;
    const int extra = size % 2 == 0 ? 1 : 0;
    return Rect{rect.left, rect.top, rect.right + extra, rect.bottom + extra}.inflated(-(size / 2));
}

void gfxDrawRect(Dc dc, const GraphicStyle& style, const Rect& rect, Color erase) {
    paintInside(dc, style, rect, erase, [&](const Rect& inset) { drawRectangle(dc, inset); });
}

// No call of the drawing layer touches a pixel twice, so an inverse fill never cancels its outline.
void gfxDrawOval(Dc dc, const GraphicStyle& style, const Rect& rect, Color erase) {
    paintInside(dc, style, rect, erase, [&](const Rect& inset) { drawEllipse(dc, inset); });
}

void gfxDrawRoundRect(Dc dc, const GraphicStyle& style, const Rect& rect, Size corner, Color erase) {
    paintInside(dc, style, rect, erase, [&](const Rect& inset) { drawRoundRect(dc, inset, corner); });
}

void gfxDrawPie(Dc dc, const GraphicStyle& style, const Rect& rect, Point start, Point end, Color erase) {
    paintInside(dc, style, rect, erase, [&](const Rect& inset) { drawPie(dc, inset, start, end); });
}

void gfxDrawArc(Dc dc, const GraphicStyle& style, const Rect& rect, Point start, Point end, Color erase) {
    // The pie is filled without a pen, or its two straight sides would be stroked as well.
    if (style.fillOn) gfxDrawPie(dc, fillOnly(style), rect, start, end, erase);
    paintInside(dc, outlineOnly(style), rect, erase,
                [&](const Rect& inset) { drawArc(dc, inset, start, end); });
}

void gfxDrawPolygon(Dc dc, const GraphicStyle& style, std::span<const Point> points, Color erase) {
    if (points.empty()) return;
    const auto closed = [&] { drawPolygon(dc, points); };
    if (!style.penOn || points.front() == points.back()) return paintInStyle(dc, style, erase, closed);
    // An open outline needs a second call: for (0, 0), (10, 0), (10, 10) the whole triangle is
    // filled, but the side back to the start gets no stroke.
    if (style.fillOn) paintInStyle(dc, fillOnly(style), erase, closed);
    paintInStyle(dc, outlineOnly(style), erase, [&] { drawPolyline(dc, points); });
}

void gfxFrameRect(Dc dc, const Rect& rect) {
    frameWith(dc, [&] { drawRectangle(dc, rect); });
}

void gfxFrameOval(Dc dc, const Rect& rect) {
    frameWith(dc, [&] { drawEllipse(dc, rect); });
}

void gfxFrameRoundRect(Dc dc, const Rect& rect, Size corner) {
    frameWith(dc, [&] { drawRoundRect(dc, rect, corner); });
}

Rect polyBoundsRect(std::span<const Point> points, int penSize) {
    if (points.empty()) return {};
    // Starting from the first point keeps the origin out of the box unless the points reach it.
    Rect box = Rect::between(points[0], points[0]);
    for (const Point point : points) {
        box = {std::min(box.left, point.x), std::min(box.top, point.y), std::max(box.right, point.x),
               std::max(box.bottom, point.y)};
    }
    // Points (0, 0) and (10, 5) give -1, -1, 12, 7 with a pen of 3 and -2, -2, 12, 7 with a pen of
    // 4.
    const int extra = penSize % 2 == 0 ? 0 : 1;
    return Rect{box.left, box.top, box.right + extra, box.bottom + extra}.inflated(penSize / 2);
}

}  // namespace loom
