#include "graphics/shapes/hit_test.h"

#include <cstdlib>

#include "core/fixed_point.h"

namespace loom {
namespace {

/// An ellipse is tested at a scale at which neither radius nor offset is larger.
constexpr int64_t kLargestEllipseMeasure = 256;

bool edgesTouch(const Rect& a, const Rect& b) {
    return a.bottom >= b.top && a.top <= b.bottom && a.right >= b.left && b.right >= a.left;
}

/// What is too far inside an outline to hit it.
Rect hollowOf(const Rect& rect, const Rect& hitBox, Size pen) {
    return rect.inflated(-(pen.width + hitBox.width()), -(pen.height + hitBox.height()));
}

/// A radius of an ellipse and a point's distance from the centre along it, both squared.
struct EllipseAxis {
    int64_t radius;
    int64_t offset;
};

EllipseAxis measureAxis(int low, int high, int at) {
    const int64_t center = (int64_t{low} + high) >> 1;
    int64_t radius = std::abs(high - center);
    int64_t offset = std::abs(at - center);
    while (radius > kLargestEllipseMeasure || offset > kLargestEllipseMeasure) {
        radius /= 2;
        offset /= 2;
    }
    return {radius * radius, offset * offset};
}

Point transposed(Point point) { return {point.y, point.x}; }

int64_t lineSlopeFixed(Point a, Point b) {
    return a.x == b.x ? 0 : (int64_t{b.y} - a.y) * kFixedOne / (int64_t{b.x} - a.x);
}

/// Whether a point lies within `tolerance` above or below a line that runs mainly along x.
bool isNearFlatLine(Point from, Point to, Point point, int tolerance) {
    if (point.x == from.x) return std::abs(point.y - from.y) <= tolerance;
    const int64_t slope = lineSlopeFixed(from, to);
    const Point across{0, tolerance};
    return (lineSlopeFixed(from - across, point) > slope) != (lineSlopeFixed(from + across, point) > slope);
}

/// Whether an edge crosses the ray from a point to the right. A corner on the ray counts as lying above it,
/// so that a ray that only grazes a polygon crosses it twice or not at all.
bool crossesRay(Point from, Point to, Point origin) {
    if ((from.y > origin.y) == (to.y > origin.y)) return false;
    const double share = (double(origin.y) - from.y) / (double(to.y) - from.y);
    return from.x + share * (double(to.x) - from.x) >= origin.x;
}

}  // namespace

bool rectsTouch(const Rect& a, const Rect& b) { return b == Rect{} || edgesTouch(a, b); }

// The rectangle is the shape itself here, so one without an area at the origin is no wildcard.
bool hitRectFrame(const Rect& hitBox, const Rect& rect, Size pen, bool filled) {
    return edgesTouch(hitBox, rect) && (filled || !edgesTouch(hitBox, hollowOf(rect, hitBox, pen)));
}

bool pointInEllipse(Point point, const Rect& rect) {
    const EllipseAxis x = measureAxis(rect.left, rect.right, point.x);
    const EllipseAxis y = measureAxis(rect.top, rect.bottom, point.y);
    return x.radius * y.radius >= x.radius * y.offset + x.offset * y.radius && x.offset <= x.radius &&
           y.offset <= y.radius;
}

bool hitOvalFrame(const Rect& hitBox, const Rect& rect, Size pen, bool filled) {
    const Point point = hitBox.center();
    if (!pointInEllipse(point, rect.inflated(hitBox.width(), hitBox.height()))) return false;
    const Rect hollow = hollowOf(rect, hitBox, pen);
    return filled || hollow.empty() || !pointInEllipse(point, hollow);
}

bool hitLineSegment(const Rect& hitBox, Point from, Point to, Size pen) {
    const int tolerance = hitBox.width() + pen.width / 2;
    const Rect reach = Rect::between(from, to).inflated(tolerance);
    if (!edgesTouch(hitBox, reach)) return false;
    if (reach.height() <= reach.width()) return isNearFlatLine(from, to, hitBox.center(), tolerance);
    return isNearFlatLine(transposed(from), transposed(to), transposed(hitBox.center()), tolerance);
}

std::optional<size_t> hitPolygon(const Rect& hitBox, std::span<const Point> points, const Rect& bounds,
                                 Size pen, bool closed) {
    if (points.empty() || !rectsTouch(hitBox, bounds)) return std::nullopt;
    const size_t edgeCount = closed ? points.size() : points.size() - 1;
    bool inside = false;
    for (size_t edge = 0; edge < edgeCount; ++edge) {
        const Point from = points[edge];
        const Point to = points[(edge + 1) % points.size()];
        if (from != to && hitLineSegment(hitBox, from, to, pen)) return edge;
        inside ^= crossesRay(from, to, hitBox.center());
    }
    if (closed && inside) return 0;
    return std::nullopt;
}

}  // namespace loom
