// Straight lines of any width, and their arrowheads.

#include <cmath>

#include "graphics/shapes/line_stepper.h"
#include "graphics/shapes/primitives.h"
#include "graphics/shapes/style_tools.h"
#include "platform/drawing/shapes.h"

namespace loom {
namespace {

/// The sine of half the angle at the tip of an arrowhead, 24 degrees.
constexpr double kHeadSpread = 0.4067366;
constexpr double kRightAngle = 1.57079635;

int headLengthFor(int penWidth) {
    if (penWidth == 1) return 10;
    if (penWidth == 2) return 13;
    return (5 * penWidth + 20) / 2 - 1;
}

bool hasRoomForHeads(Point from, Point to, int headLength, Arrows arrows) {
    const int length = int(std::hypot(to.x - from.x, to.y - from.y) + 0.5);
    return length > (arrows == Arrows::Both ? 2 * headLength : headLength);
}

/// The head at a line's start, counted from its tip.
struct Arrowhead {
    Point base;   ///< The middle of its back.
    Point wing;   ///< From there to a corner.
    Point shaft;  ///< Where the line ends inside it.

    Arrowhead turned() const { return {-base, -wing, -shaft}; }
};

Arrowhead arrowheadAtStart(Point from, Point to, int headLength) {
    LineStepper stepper(from, to);
    for (int steps = 7 * headLength / 10; steps > 0; --steps) stepper.next();

    const int reach = headLength + 1;
    const int halfWidth = int(reach * kHeadSpread);
    const double along = std::atan2(to.y - from.y, to.x - from.x);
    const double across = along - kRightAngle;
    return {.base = {int(std::cos(along) * reach + 0.5), int(std::sin(along) * reach + 0.5)},
            .wing = {int(halfWidth * std::cos(across)), int(halfWidth * std::sin(across))},
            .shaft = stepper.position() - from};
}

/// Gives the point at which the shaft ends.
Point drawArrowhead(Dc dc, const GraphicStyle& style, Point tip, const Arrowhead& head, Color erase) {
    const GraphicStyle solid{.mode = style.mode, .fillColor = style.penColor, .penOn = false};
    const Point corners[] = {tip, tip + head.base - head.wing, tip + head.base + head.wing, tip};
    gfxDrawPolygon(dc, solid, corners, erase);
    return tip + head.shaft;
}

// These two fill with the context's brush, and expect no pen.

void fillUprightShaft(Dc dc, Point from, Point to, Size pen) {
    const Rect ends = Rect::between(from, to);
    drawRectangle(dc, {ends.left - pen.width / 2, ends.top - pen.height / 2,
                       ends.right + (pen.width + 1) / 2 + 1, ends.bottom + (pen.height + 1) / 2 + 1});
}

/// The area that a rectangular pen sweeps.
void fillSlantedShaft(Dc dc, Point from, Point to, Size pen) {
    if (from.x > to.x) std::swap(from, to);
    const int w = pen.width;
    const int h = pen.height;
    const Point a = from - Point{w / 2, h / 2};
    const Point b = to - Point{w / 2, h / 2};
    const Point falling[] = {{a.x, a.y + h - 1}, a, {a.x + w, a.y}, {b.x + w, b.y}, {b.x + w, b.y + h},
                             {b.x + 1, b.y + h}};
    const Point rising[] = {{a.x + w - 1, a.y + h}, {a.x, a.y + h},        a, b,
                            {b.x + w, b.y},         {b.x + w, b.y + h - 1}};
    drawPolygon(dc, a.y < b.y ? falling : rising);
}

void drawShaft(Dc dc, const GraphicStyle& style, Point from, Point to, Color color) {
    const DcSaver saved(dc);
    setMix(dc, mixOf(style));
    setBrush(dc, Brush::solid(color));
    setPen(dc, Pen::none());
    if (from.x == to.x || from.y == to.y) return fillUprightShaft(dc, from, to, style.penSize);
    if (style.penSize.width > 1) return fillSlantedShaft(dc, from, to, style.penSize);

    // A thin line leaves out its last pixel.
    fillUprightShaft(dc, to, to, style.penSize);
    setPen(dc, Pen{color});
    drawLine(dc, from, to);
}

}  // namespace

void gfxDrawLine(Dc dc, const GraphicStyle& style, Point from, Point to, Color erase) {
    if (!hasStroke(style)) return;
    const int headLength = headLengthFor(style.penSize.width);
    if (style.arrows != Arrows::None && hasRoomForHeads(from, to, headLength, style.arrows)) {
        const Arrowhead head = arrowheadAtStart(from, to, headLength);
        const Flags<Arrows> ends = style.arrows;
        if (ends.has(Arrows::AtStart)) from = drawArrowhead(dc, style, from, head, erase);
        if (ends.has(Arrows::AtEnd)) to = drawArrowhead(dc, style, to, head.turned(), erase);
    }
    drawShaft(dc, style, from, to, strokeColorOf(style, erase));
}

Rect lineBoundsRect(Point from, Point to, int penSize, Arrows arrows) {
    const Point ends[] = {from, to};
    const int headMargin = ((penSize == 1 ? 0 : penSize) * 5 + 20) / 4;
    return polyBoundsRect(ends, penSize).inflated(arrows == Arrows::None ? 0 : headMargin);
}

}  // namespace loom
