/*
 * Draws lines, shapes and fills on a device context as runs of whole pixels. A drawing call is
 * first offered to recordDrawing() with a closure that repeats it; when that accepts, nothing is
 * painted. Otherwise a Canvas is opened and tested, logical coordinates become image coordinates,
 * the span functions work out the pixels, and the canvas fills them. Outline and interior are kept
 * disjoint on the way, so that an inverting operation does not undo itself. The region builders
 * use the same span functions without a context.
 */
#include "platform/drawing/shapes.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "platform/drawing/canvas.h"
#include "platform/drawing/dc_recording.h"

namespace loom {
namespace {

constexpr int kMaxPenWidth = 0x7FFF;
/// Regions hold shapes as far as 16-bit coordinates reach.
constexpr Rect kRegionLimits{-0x8000, -0x8000, 0x7FFF, 0x7FFF};

/// Which way the dashes of a broken pen follow each other.
enum class Course { Across, Down, Any };

/// A logical size in pixels.
Size deviceSize(const Canvas& canvas, Size size) {
    const Mapping& mapping = canvas.attributes().mapping;
    // Just the extents are passed on, so the size is scaled but not moved by an origin. std::abs()
    // then drops the sign that a flipped axis gives.
    const Point corner = Mapping{{}, {}, mapping.windowExtent, mapping.viewportExtent}.toDevice(
        Point{size.width, size.height});
    return {std::abs(corner.x), std::abs(corner.y)};
}

/// 0 without a pen.
int penWidth(const Canvas& canvas) {
    const Pen& pen = canvas.attributes().pen;
    // A pen of width 0, or one that the mapping shrinks to nothing, still draws one pixel; 0 is
    // left to mean that there is no outline.
    return pen.style == PenStyle::None
               ? 0
               : std::clamp(deviceSize(canvas, {pen.width, 0}).width, 1, kMaxPenWidth);
}

// A dash sets three neighbouring bits of eight, a dot every second one. Across repeats the byte in
// each row. Any turns it one bit further per row, which slants the dashes so that they show in
// both directions. Down makes whole rows set or clear by the top bit: 0x07 reaches that bit after
// 5, 6 and 7 turns, so rows 0 to 4 are 0x00 and rows 5 to 7 are 0xFF.
Pattern dashPattern(PenStyle style, Course course) {
    const uint8_t dashes = style == PenStyle::Dot ? 0x55 : 0x07;
    Pattern pattern{};
    for (int y = 0; uint8_t & row : pattern) {
        const uint8_t shifted = std::rotl(dashes, course == Course::Across ? 0 : y++);
        row = course != Course::Down ? shifted : (shifted & 0x80) != 0 ? 0xFF : 0x00;
    }
    return pattern;
}

void paintWithPen(Canvas& canvas, const Spans& spans, Course course = Course::Any) {
    const Pen& pen = canvas.attributes().pen;
    // The test uses the width in device pixels, so a dashed pen that the mapping widens to 2 is
    // drawn solid.
    const bool broken = (pen.style == PenStyle::Dash || pen.style == PenStyle::Dot) && penWidth(canvas) == 1;
    const Brush brush = broken ? Brush{Brush::Kind::Hatched, pen.color, dashPattern(pen.style, course)}
                               : Brush::solid(pen.color);
    canvas.fill(spans, Paint(canvas.dc(), brush, rasterOpOf(canvas.attributes().mix)));
}

void paintShape(Canvas& canvas, const ShapeSpans& shape) {
    const DcAttributes& attributes = canvas.attributes();
    if (attributes.brush)
        canvas.fill(shape.interior, Paint(canvas.dc(), attributes.brush, rasterOpOf(attributes.mix)));
    paintWithPen(canvas, shape.outline);
}

std::vector<Point> imagePoints(const Canvas& canvas, std::span<const Point> points) {
    std::vector<Point> result;
    // One place more than the points need, for the closing point that drawPolygon() appends.
    result.reserve(points.size() + 1);
    for (const Point point : points) result.push_back(canvas.dc().toImage(point));
    return result;
}

// A mapping with a flipped axis can exchange the edges, so they are sorted again here.
Rect imageRect(const Canvas& canvas, const Rect& rect) { return canvas.dc().toImage(rect).normalized(); }

/// Everything that a shape covers, its pen's stroke included.
RoundedBox outerBox(const Canvas& canvas, RoundedBox box) {
    const int width = penWidth(canvas);
    if (width == 0) {
        --box.rect.right;
        --box.rect.bottom;
    } else if (canvas.attributes().pen.style != PenStyle::InsideFrame) {
        // The stroke is centred on the edge pixels, with the odd pixel of an even width going to
        // the left and top. Width 4 gives 2 before and 1 after, so columns 10 to 20 become 8 to
        // 21; width 1 changes nothing.
        const int before = width / 2;
        const int after = (width - 1) / 2;
        box.rect = {box.rect.left - before, box.rect.top - before, box.rect.right + after,
                    box.rect.bottom + after};
        // The corner grows by as much as the box, so an ellipse stays an ellipse. A plain corner
        // stays square.
        if (box.corner.width > 0 && box.corner.height > 0)
            box.corner = {box.corner.width + width - 1, box.corner.height + width - 1};
    }
    return box;
}

ShapeSpans spansOfBox(const Canvas& canvas, const Rect& rect, Size corner) {
    // This must come before outerBox(), which would widen an empty rectangle to something visible
    // under a thick pen.
    if (rect.empty()) return {};
    return boxSpans(outerBox(canvas, {rect, corner}), penWidth(canvas), canvas.clipBounds());
}

void fillWith(Dc dc, const Rect& rect, const Brush& brush, RasterOp op) {
    if (recordDrawing(dc, [=](Dc to) { fillWith(to, rect, brush, op); })) return;
    Canvas canvas(dc);
    // Emptiness is tested on the logical rectangle, since imageRect() sorts exchanged edges and
    // could make an area of them.
    if (canvas && !rect.empty()) canvas.fill(imageRect(canvas, rect), Paint(canvas.dc(), brush, op));
}

/// The four sides, which do not overlap: top, left, bottom, right.
std::array<Rect, 4> borderOf(const Rect& rect) {
    // For {0, 0, 4, 3} the sides hold 3, 1, 3 and 3 pixels, together the 10 of the border. The
    // std::min() calls matter for thin rectangles: at height 1 the top and left come out empty and
    // the bottom and right share the row, so no pixel is painted twice.
    if (rect.empty()) return {};
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    return {{{rect.left, rect.top, right, std::min(rect.top + 1, bottom)},
             {rect.left, rect.top + 1, std::min(rect.left + 1, right), bottom},
             {rect.left, bottom, right, rect.bottom},
             {right, rect.top, rect.right, rect.bottom}}};
}

Region regionOf(const Spans& first, const Spans& second) {
    std::vector<Rect> rects;
    for (const Spans* spans : {&first, &second})
        for (const Span& span : *spans) rects.push_back(span.rect());
    return Region(rects);
}

}  // namespace

void drawLine(Dc dc, Point from, Point to) { drawPolyline(dc, std::array{from, to}); }

void drawPolyline(Dc dc, std::span<const Point> points) {
    // The closure owns a copy of the points, because a span merely refers to the caller's memory.
    if (recordDrawing(dc,
                      [path = std::vector(points.begin(), points.end())](Dc to) { drawPolyline(to, path); }))
        return;
    Canvas canvas(dc);
    if (!canvas || penWidth(canvas) == 0) return;
    const std::vector<Point> path = imagePoints(canvas, points);
    Course course = Course::Any;
    // A single line gets dashes along its longer axis, and an exact diagonal counts as Across. A
    // longer path may turn, so it keeps the slanted pattern.
    if (path.size() == 2)
        course = std::abs(path[1].x - path[0].x) >= std::abs(path[1].y - path[0].y) ? Course::Across
                                                                                    : Course::Down;
    paintWithPen(canvas, strokeSpans(path, penWidth(canvas), canvas.clipBounds()), course);
}

void drawPolygon(Dc dc, std::span<const Point> points) {
    if (recordDrawing(dc,
                      [path = std::vector(points.begin(), points.end())](Dc to) { drawPolygon(to, path); }))
        return;
    Canvas canvas(dc);
    // One point encloses nothing, and path.front() below needs at least one.
    if (!canvas || points.size() < 2) return;
    std::vector<Point> path = imagePoints(canvas, points);
    path.push_back(path.front());
    ShapeSpans shape;
    if (penWidth(canvas) > 0) shape.outline = strokeSpans(path, penWidth(canvas), canvas.clipBounds());
    // Both operands are tidy, as subtractSpans() requires. Without a pen the outline is empty and
    // the interior stays whole.
    if (canvas.attributes().brush)
        shape.interior = subtractSpans(polygonSpans(path, canvas.attributes().fillRule, canvas.clipBounds()),
                                       shape.outline);
    paintShape(canvas, shape);
}

void drawRectangle(Dc dc, const Rect& rect) { drawRoundRect(dc, rect, {}); }

void drawRoundRect(Dc dc, const Rect& rect, Size corner) {
    if (recordDrawing(dc, [=](Dc to) { drawRoundRect(to, rect, corner); })) return;
    Canvas canvas(dc);
    if (canvas) paintShape(canvas, spansOfBox(canvas, imageRect(canvas, rect), deviceSize(canvas, corner)));
}

void drawEllipse(Dc dc, const Rect& rect) {
    if (recordDrawing(dc, [=](Dc to) { drawEllipse(to, rect); })) return;
    Canvas canvas(dc);
    if (!canvas) return;
    const Rect box = imageRect(canvas, rect);
    // A corner as large as the box turns the rounded box into an ellipse.
    paintShape(canvas, spansOfBox(canvas, box, box.size()));
}

void drawArc(Dc dc, const Rect& rect, Point start, Point end) {
    if (recordDrawing(dc, [=](Dc to) { drawArc(to, rect, start, end); })) return;
    Canvas canvas(dc);
    if (!canvas) return;
    const Rect box = imageRect(canvas, rect);
    const Sector sector(box, canvas.dc().toImage(start), canvas.dc().toImage(end));
    // The interior is dropped, so the brush plays no part. Without a pen the outline is empty too.
    paintWithPen(canvas, sector.select(spansOfBox(canvas, box, box.size()).outline));
}

void drawPie(Dc dc, const Rect& rect, Point start, Point end) {
    if (recordDrawing(dc, [=](Dc to) { drawPie(to, rect, start, end); })) return;
    Canvas canvas(dc);
    if (!canvas) return;
    const Rect box = imageRect(canvas, rect);
    const Sector sector(box, canvas.dc().toImage(start), canvas.dc().toImage(end));
    const ShapeSpans ellipse = spansOfBox(canvas, box, box.size());
    ShapeSpans pie{sector.select(ellipse.outline), {}};
    // Sector::radii() gives points even for an empty box, so without this test a stray stroke
    // would appear.
    if (penWidth(canvas) > 0 && !box.empty()) {
        const Spans radii = strokeSpans(sector.radii(), penWidth(canvas), canvas.clipBounds());
        pie.outline.insert(pie.outline.end(), radii.begin(), radii.end());
        // The radii meet the arc and are appended out of order; subtractSpans() below relies on
        // sorted, merged spans.
        tidySpans(pie.outline);
    }
    pie.interior = subtractSpans(sector.select(ellipse.interior), pie.outline);
    paintShape(canvas, pie);
}

void fillRect(Dc dc, const Rect& rect, const Brush& brush) {
    fillWith(dc, rect, brush, RasterOp::PatternCopy);
}

void fillRect(Dc dc, const Rect& rect, Color color) { fillRect(dc, rect, Brush::solid(color)); }

void frameRect(Dc dc, const Rect& rect, const Brush& brush) {
    for (const Rect& side : borderOf(rect)) fillRect(dc, side, brush);
}

void frameRect(Dc dc, const Rect& rect, Color color) { frameRect(dc, rect, Brush::solid(color)); }

void bevelRect(Dc dc, const Rect& rect, Color topLeft, Color bottomRight) {
    const auto [top, left, bottom, right] = borderOf(rect);
    fillRect(dc, top, topLeft);
    fillRect(dc, left, topLeft);
    fillRect(dc, bottom, bottomRight);
    fillRect(dc, right, bottomRight);
}

void invertRect(Dc dc, const Rect& rect) {
    // The edges are sorted before fillWith() tests for emptiness, so a rectangle given backwards
    // is inverted as well.
    fillWith(dc, rect.normalized(), Brush::none(), RasterOp::DestInvert);
}

void drawFocusRect(Dc dc, const Rect& rect) {
    const DcSaver saved(dc);
    setTextColor(dc, kWhite);
    setBackgroundColor(dc, kBlack);
    for (const Rect& side : borderOf(rect))
        fillWith(dc, side, Brush::patterned(kCheckerPattern), RasterOp::PatternInvert);
}

void fillRegion(Dc dc, const Region& region, const Brush& brush) {
    for (const Rect& rect : region.rects()) fillRect(dc, rect, brush);
}

void setPixel(Dc dc, Point point, Color color) {
    if (recordDrawing(dc, [=](Dc to) { setPixel(to, point, color); })) return;
    Canvas canvas(dc);
    if (!canvas) return;
    const Point at = canvas.dc().toImage(point);
    // The area is a single pixel, so writing the first one of a run is enough. The colour is
    // stored directly, without the context's mix.
    canvas.forEachRun({at.x, at.y, at.x + 1, at.y + 1},
                      [&](Pixel* out, Point, int) { *out = canvas.dc().resolve(color); });
}

std::optional<Color> getPixel(Dc dc, Point point) {
    const DcRecord* record = findDc(dc);
    if (record == nullptr || !record->target.image.bounds().contains(record->toImage(point)))
        return std::nullopt;
    // The hook, when set, has to run before the read below and is told which pixel is wanted.
    if (record->target.beforeUse) record->target.beforeUse(Rect::at(record->toImage(point), {1, 1}));
    return record->target.image.colorAt(record->toImage(point));
}

Region ellipseRegion(const Rect& rect) {
    // With thickness 0 the whole ellipse, its edge included, is interior.
    return regionOf(boxSpans({rect, rect.size()}, 0, kRegionLimits).interior, {});
}

Region polygonRegion(std::span<const Point> points, FillRule rule) {
    if (points.empty()) return {};
    std::vector<Point> path(points.begin(), points.end());
    path.push_back(points.front());
    // The polygon's spans lack the right and bottom edges; the closed one-pixel stroke adds them.
    return regionOf(polygonSpans(path, rule, kRegionLimits), strokeSpans(path, 1, kRegionLimits));
}

}  // namespace loom
