/*
 * Measures, moves and draws the shapes of a picture. Each task has a set of overloads, one of
 * which `std::visit` picks by the kind of shape, so a new kind needs a fitting overload in each
 * set. `pigTextBounds` stands apart and works on the packed bytes of a text.
 */
#include "graphics/picture/pig_shape.h"

#include "graphics/shapes/primitives.h"

namespace loom {
namespace {

Rect boundsOf(const auto& shape, const GraphicStyle&) { return shape.rect; }
Rect boundsOf(const LineShape& line, const GraphicStyle& style) {
    return lineBoundsRect(line.from, line.to, style.penSize.width, style.arrows);
}

struct ShapeMover {
    Point by;

    // Serves the shapes that are placed by their rectangle alone. A shape with points of its own
    // needs an overload like those below, or its points would stay behind when it moves.
    void operator()(auto& shape) const { shape.rect = shape.rect.moved(by); }
    void operator()(LineShape& line) const { line = {line.from + by, line.to + by}; }
    void operator()(ArcShape& arc) const {
        arc = {arc.rect.moved(by), arc.start + by, arc.end + by, arc.pie};
    }
    void operator()(PolygonShape& polygon) const {
        polygon.rect = polygon.rect.moved(by);
        for (Point& point : polygon.points) point += by;
    }
};

struct ShapePainter {
    Dc dc;
    const GraphicStyle& style;
    Color erase;

    void operator()(const RectShape& shape) const { gfxDrawRect(dc, style, shape.rect, erase); }
    void operator()(const OvalShape& shape) const { gfxDrawOval(dc, style, shape.rect, erase); }
    void operator()(const LineShape& line) const { gfxDrawLine(dc, style, line.from, line.to, erase); }
    void operator()(const RoundRectShape& shape) const {
        gfxDrawRoundRect(dc, style, shape.rect, shape.corner, erase);
    }
    void operator()(const ArcShape& arc) const {
        (arc.pie ? gfxDrawPie : gfxDrawArc)(dc, style, arc.rect, arc.start, arc.end, erase);
    }
    void operator()(const PolygonShape& polygon) const {
        gfxDrawPolygon(dc, style, pigPolygonOutline(polygon.points, style), erase);
    }
};

}  // namespace

Rect pigShapeBounds(const PigShape& shape, const GraphicStyle& style) {
    return std::visit([&](const auto& kind) { return boundsOf(kind, style); }, shape);
}

PigShape pigShapeMoved(PigShape shape, Point by) {
    std::visit(ShapeMover{by}, shape);
    return shape;
}

std::vector<Point> pigPolygonOutline(std::vector<Point> points, const GraphicStyle& style) {
    // With the flag set, (0,0), (10,0), (10,10) gets a second (0,0) at its end. An outline that
    // already ends where it starts, such as a single point, is left alone, and the test for empty
    // must come before `back()`.
    if (style.shapeFlags.has(ShapeFlag::Closed) && !points.empty() && points.back() != points.front()) {
        points.push_back(points.front());
    }
    return points;
}

void pigDrawShape(Dc dc, const PigShape& shape, const GraphicStyle& style, Color erase) {
    std::visit(ShapePainter{dc, style, erase}, shape);
}

Rect pigTextBounds(ByteView packedText) {
    constexpr size_t kRectOffset = 4;
    constexpr size_t kBorderOffset = 48;
    constexpr int kNoBorder = 1;
    constexpr int kScrollBarWidth = 16;

    ByteReader in(packedText);
    Rect bounds = in.seek(kRectOffset).rect16();
    const int border = in.seek(kBorderOffset).i16();
    // Read even without a scroll bar, because the word that tells of one comes next.
    const int heightAdjustment = in.i16();
    const bool hasScrollBar = in.i16() != 0;
    // Every border above `kNoBorder` adds one pixel on each side, whatever its number. A text from
    // 10 to 110 across with border 2 spans 9 to 111, and a scroll bar takes its right edge to 127.
    if (border > kNoBorder) bounds = bounds.inflated(1);
    if (hasScrollBar) {
        bounds.right += kScrollBarWidth;
        bounds.bottom += heightAdjustment;
    }
    return bounds;
}

}  // namespace loom
