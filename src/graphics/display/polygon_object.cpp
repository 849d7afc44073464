/*
 * Implements the polygon object, which keeps its points as they were drawn and works out the shown
 * ones from the current bounds and flips. Resizing changes only the bounds and flips, so rounding
 * does not add up over many steps. Dragging a vertex instead makes the shown points, with one
 * replaced, the new drawn ones.
 */
#include "graphics/display/shape_objects.h"
#include "graphics/shapes/hit_test.h"

namespace loom {
namespace {

/// From the first pixel of a rectangle to its last, which are the places that points can have.
Rect pixelFrame(const Rect& rect) {
    // A rectangle from 10 to 20 has its last pixel at 19. The maximum keeps an empty one from
    // turning inside out.
    return {rect.left, rect.top, std::max(rect.left, rect.right - 1), std::max(rect.top, rect.bottom - 1)};
}

std::vector<Point> mappedPoints(const PolygonShape& polygon, const Rect& to, Flips flips) {
    // A mere move shifts the points exactly, without scaling.
    const bool onlyMoved = flips.empty() && to.size() == polygon.rect.size();
    std::vector<Point> points = polygon.points;
    for (Point& point : points) {
        point = onlyMoved ? point + to.topLeft() - polygon.rect.topLeft()
                          : pointMapFlip(point, pixelFrame(polygon.rect), pixelFrame(to), flips);
    }
    return points;
}

}  // namespace

std::vector<Point> PolygonObject::points() const {
    return mappedPoints(drawn_.polygon, bounds_, drawn_.flips);
}

std::vector<Point> PolygonObject::pointsAfter(const BoundsChange& change) const {
    const auto vertex = vertexOf(change.handle);
    if (!vertex) return mappedPoints(drawn_.polygon, change.rect, flipsAfter(change));
    std::vector<Point> moved = points();
    // An index past the last point leaves the polygon as it is.
    if (*vertex < moved.size()) moved[*vertex] = change.point;
    return moved;
}

Flips PolygonObject::flipsAfter(const BoundsChange& change) const {
    const ResizeHandle dragged = resizeHandleOf(change.handle);
    if (dragged == ResizeHandle::None) return drawn_.flips;
    const Point anchor = rectHandleEdges(savedBounds_, rectOppositeHandle(dragged));
    // Starts from the flips saved when the change began, not the current ones, which `reshape`
    // overwrites at each step and which would otherwise toggle during the drag. Exclusive or lets
    // a second flip in one direction undo the first.
    return Flips::fromBits(savedFlips_.bits() ^ rectHandleFlip(change.point, dragged, anchor).bits());
}

void PolygonObject::setPoints(std::vector<Point> points) {
    bounds_ = {};
    // Each point counts as one pixel, so a single point at (5, 5) gives bounds from 5 to 6 and not
    // an empty rectangle.
    for (const Point point : points) bounds_ = bounds_.united(Rect::at(point, {1, 1}));
    // The flips start out empty again, since the points passed by `reshape` already contain them.
    drawn_ = {{bounds_, std::move(points)}};
}

Rect PolygonObject::visualBounds() const {
    const int pen = std::max(style.penSize.width, 0);
    Rect covered = bounds_.inflated(pen / 2);
    // A pen of 5 reaches 2 pixels out on each side and 1 more at the right and bottom.
    covered.right += pen % 2;
    covered.bottom += pen % 2;
    return covered;
}

void PolygonObject::reshape(const BoundsChange& change) {
    if (vertexOf(change.handle)) return setPoints(pointsAfter(change));
    drawn_.flips = flipsAfter(change);
    // Flattened, it is a line of pixels, and bounds without an area would not be painted.
    bounds_ = Rect::at(change.rect.topLeft(),
                       {std::max(change.rect.width(), 1), std::max(change.rect.height(), 1)});
}

void PolygonObject::beginChange(const GeometryRecorder& record) {
    // Has to happen before the first `reshape` of a change, as `flipsAfter` builds on it.
    savedFlips_ = drawn_.flips;
    ShapeObject::beginChange(record);
}

DisplayObject* PolygonObject::hitTest(Point point) {
    const bool solid = style.fillOn && style.shapeFlags.has(ShapeFlag::Closed);
    // The outline depends on the style as well as on the points, so the test uses it instead of
    // the bare points.
    const std::vector<Point> outline = pigPolygonOutline(points(), style);
    return selfIf(hitPolygon(hitBoxAround(point), outline, bounds_, style.penSize, solid).has_value());
}

ResizeRules PolygonObject::resizeRules(ObjectHandle) const {
    return {.penWidth = style.penSize.width, .constraint = ResizeRules::Constraint::Angles};
}

void PolygonObject::applyGeometry(const GeometryUndo& undo) {
    bounds_ = undo.bounds;
    if (const auto* drawn = std::any_cast<Drawn>(&undo.detail)) drawn_ = *drawn;
}

}  // namespace loom
