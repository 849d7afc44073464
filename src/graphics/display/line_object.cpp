/*
 * Implements the line object, which is defined by its two end points in their order. `setLine`
 * derives the bounds from them, so changes of geometry go through it. The handles sit on the ends
 * instead of the corners of the bounds.
 */
#include "graphics/display/shape_objects.h"
#include "graphics/shapes/hit_test.h"

namespace loom {

LineObject::LineObject(const LineShape& line, const GraphicStyle& style)
    : ShapeObject(Rect::between(line.from, line.to), style), line_(line) {}

void LineObject::setLine(const LineShape& line) {
    line_ = line;
    bounds_ = Rect::between(line.from, line.to);
}

Rect LineObject::visualBounds() const { return pigShapeBounds(line_, style); }

void LineObject::reshape(const BoundsChange& change) {
    if (change.handle == ObjectHandle::LineStart) return setLine({change.point, line_.to});
    if (change.handle == ObjectHandle::LineEnd) return setLine({line_.from, change.point});
    // Keeps the direction when the whole line is fitted to a rectangle: one that starts at the
    // bottom left and ends at the top right does so in the new rectangle too.
    const ResizeHandle start = pointQuadrant(line_.from, line_.to);
    setLine({rectHandleEdges(change.rect, start), rectHandleEdges(change.rect, rectOppositeHandle(start))});
}

DisplayObject* LineObject::hitTest(Point point) {
    return selfIf(hitLineSegment(hitBoxAround(point), line_.from, line_.to, style.penSize));
}

ObjectHandle LineObject::hitHandle(Point point) {
    if (!isSelected()) return ObjectHandle::None;
    // The start is tested first, so it wins on a line so short that both boxes overlap.
    if (handleBoxAround(line_.from).contains(point)) return ObjectHandle::LineStart;
    return handleBoxAround(line_.to).contains(point) ? ObjectHandle::LineEnd : ObjectHandle::None;
}

void LineObject::drawHandles(Dc dc) {
    if (!isSelected()) return;
    drawHandleBox(dc, line_.from, HandleFill::White);
    drawHandleBox(dc, line_.to, HandleFill::White);
}

ResizeRules LineObject::resizeRules(ObjectHandle handle) const {
    ResizeRules rules{.penWidth = style.penSize.width,
                      .alwaysConstrained = style.straightLine,
                      .constraint = ResizeRules::Constraint::Angles};
    // The end that is not dragged is the fixed point.
    if (handle == ObjectHandle::LineStart) rules.anchor = line_.to;
    if (handle == ObjectHandle::LineEnd) rules.anchor = line_.from;
    return rules;
}

void LineObject::applyGeometry(const GeometryUndo& undo) {
    // `setLine` also restores the bounds. A detail of another type changes nothing.
    if (const auto* line = std::any_cast<LineShape>(&undo.detail)) setLine(*line);
}

Error LineObject::saveState(ByteWriter& out) {
    const Error error = ShapeObject::saveState(out);
    // `restoreState` must read in this same order.
    out.point32(line_.from).point32(line_.to);
    return error;
}

Error LineObject::restoreState(ByteReader& in, IconId owner) {
    const Error error = ShapeObject::restoreState(in, owner);
    // Braces evaluate from left to right, so `from` is read first.
    line_ = {in.point32(), in.point32()};
    // Data that ends early outranks the answer of the base class.
    return in.ok() ? error : Error::DamagedFile;
}

}  // namespace loom
