/*
 * Implements what the shape objects share, which is drawing, encoding and saved state, and the hit
 * tests and reshaping of rectangles, ovals, rounded rectangles and arcs. The shared methods work
 * on what `shape()` answers, so they need not know the kind. `makeShapeObject` goes the other way
 * and picks the class for a shape. Encoding changes the style of a writer that passes from object
 * to object, while saved state holds the full style in a fixed order of fields.
 */
#include "graphics/display/shape_objects.h"

#include <cmath>
#include <numbers>

#include "graphics/colors/course_colors.h"
#include "graphics/display/picture_objects.h"
#include "graphics/shapes/hit_test.h"

namespace loom {
namespace {

/// Takes over the attributes that show, so that the others cost no records.
void adoptVisible(GraphicStyle& written, const GraphicStyle& style, const PigShape& shape) {
    written.mode = style.mode;
    // Shape flags are taken for polygons only, arrows and the straight line for lines only, and
    // the fill for everything but lines.
    if (std::holds_alternative<PolygonShape>(shape)) written.shapeFlags = style.shapeFlags;
    if (std::holds_alternative<LineShape>(shape)) {
        written.arrows = style.arrows;
        written.straightLine = style.straightLine;
    } else {
        written.fillOn = style.fillOn;
        // With the fill off, its colours and pattern stay as the object before left them and cause
        // no change.
        if (style.fillOn) {
            written.fillColor = style.fillColor;
            written.fillBackground = style.fillBackground;
            written.fillPattern = style.fillPattern;
        }
    }
    // Whether there is a pen follows from its size; `style.penOn` is not looked at.
    written.penOn = !style.penSize.empty();
    if (written.penOn) {
        written.penSize = style.penSize;
        written.penColor = style.penColor;
        written.penBackground = style.penBackground;
        written.penPattern = style.penPattern;
    }
}

/// From straight down, counter-clockwise on the screen.
double angleAround(Point center, Point point) {
    // The arguments are swapped, x before y, which puts zero straight down, as y grows downwards.
    // A point to the right gives a quarter turn, one above a half, and one to the left minus a
    // quarter, which the next line makes three quarters.
    const double angle = std::atan2(point.x - center.x, point.y - center.y);
    return angle < 0 ? angle + 2 * std::numbers::pi : angle;
}

// `std::visit` picks the operator by the kind of shape, so a kind added to `PigShape` needs one
// here too. The style is only referred to, so the maker must not outlive the call.
struct ShapeObjectMaker {
    const GraphicStyle& style;

    DisplayObjectPtr operator()(const RectShape& shape) const { return make<RectObject>(shape); }
    DisplayObjectPtr operator()(const OvalShape& shape) const { return make<OvalObject>(shape); }
    DisplayObjectPtr operator()(const RoundRectShape& shape) const { return make<RoundRectObject>(shape); }
    DisplayObjectPtr operator()(const ArcShape& shape) const { return make<ArcObject>(shape); }
    DisplayObjectPtr operator()(const LineShape& shape) const { return make<LineObject>(shape); }
    DisplayObjectPtr operator()(const PolygonShape& shape) const { return make<PolygonObject>(shape); }

    template <typename Kind>
    DisplayObjectPtr make(const auto& shape) const {
        return std::make_shared<Kind>(shape, style);
    }
};

}  // namespace

// The order and widths of the fields are the stored format; `readGraphicStyle` has to match them
// one by one.
void writeGraphicStyle(ByteWriter& out, const GraphicStyle& style) {
    out.u8(raw(style.mode)).u8(style.shapeFlags.bits()).u8(style.straightLine).u8(raw(style.arrows));
    out.u8(style.fillOn).u32(style.fillColor.value).u32(style.fillBackground.value).bytes(style.fillPattern);
    out.u8(style.penOn).i16(style.penSize.width).i16(style.penSize.height);
    out.u32(style.penColor.value).u32(style.penBackground.value).bytes(style.penPattern);
}

GraphicStyle readGraphicStyle(ByteReader& in) {
    // Braced initialisers are evaluated from left to right, so the fields are read in the order in
    // which they were written. Designators must follow the order of declaration, which ties the
    // members of `GraphicStyle` to the stored format. Whether the data sufficed is for the caller
    // to check.
    return {.mode = DrawMode(in.u8()),
            .shapeFlags = ShapeFlag(in.u8()),
            .straightLine = in.u8() != 0,
            .arrows = Arrows(in.u8()),
            .fillOn = in.u8() != 0,
            .fillColor = {in.u32()},
            .fillBackground = {in.u32()},
            .fillPattern = pigReadPattern(in),
            .penOn = in.u8() != 0,
            .penSize = {in.i16(), in.i16()},
            .penColor = {in.u32()},
            .penBackground = {in.u32()},
            .penPattern = pigReadPattern(in)};
}

DisplayObjectPtr makeShapeObject(const PigShape& shape, const GraphicStyle& style) {
    return std::visit(ShapeObjectMaker{style}, shape);
}

void ShapeObject::draw(PaintPass& pass) {
    // Clips to the visual bounds, not `bounds_`, as a pen can reach beyond the latter.
    if (pass.clipTo(visualBounds())) pigDrawShape(pass.dc, shape(), style, colorFileBackground());
}

ResizeRules ShapeObject::resizeRules(ObjectHandle) const {
    return {.penWidth = style.penSize.width, .rectAllowsForPen = true, .tracksOnBounds = false};
}

Error ShapeObject::encode(PictureEncoding& encoding) {
    PigWriter& writer = encoding.writer;
    const PigShape stored = shape();
    // The style has to be in the writer before the shape that uses it.
    adoptVisible(writer.style, style, stored);
    writer.write(stored);

    // What belongs to one line ends with it.
    writer.style.arrows = Arrows::None;
    // Flushed at once, so that the reset stands in the picture directly after the shape instead of
    // waiting for the next one.
    writer.flushStyle();
    writer.style.straightLine = false;
    writer.flushStyle();
    return Error::None;
}

Error ShapeObject::saveState(ByteWriter& out) {
    const Error error = DisplayObject::saveState(out);
    writeGraphicStyle(out, style);
    return error;
}

Error ShapeObject::restoreState(ByteReader& in, IconId owner) {
    const Error error = DisplayObject::restoreState(in, owner);
    style = readGraphicStyle(in);
    // Checked after the whole style is read, so data that ends anywhere before its end gives
    // `DamagedFile`, whatever the base class answered.
    return in.ok() ? error : Error::DamagedFile;
}

DisplayObject* RectObject::hitTest(Point point) {
    return selfIf(hitRectFrame(hitBoxAround(point), bounds_, style.penSize, style.fillOn));
}

bool RectObject::coversBounds() const {
    // Without a fill, or in another mode, what lies beneath can show through.
    return style.fillOn && (style.mode == DrawMode::Opaque || style.mode == DrawMode::Matted);
}

DisplayObject* OvalObject::hitTest(Point point) {
    return selfIf(hitOvalFrame(hitBoxAround(point), bounds_, style.penSize, style.fillOn));
}

Size RoundRectObject::cornerAt(Point point) const {
    // The farthest a corner can go is the centre, where the curves of neighbouring corners meet.
    const Point reach = rectCenter(bounds_) - bounds_.topLeft();
    const Point dragged = point - bounds_.topLeft();
    // Doubled, because the size is that of the whole oval and the pointer marks half of it. In
    // bounds of 100 by 60, dragging to (10, 8) gives 20 by 16, and dragging to (70, -5) is held at
    // 100 by 0.
    return {2 * std::max(0, std::min(dragged.x, reach.x)), 2 * std::max(0, std::min(dragged.y, reach.y))};
}

DisplayObject* RoundRectObject::hitTest(Point point) {
    return selfIf(hitRectFrame(hitBoxAround(point), bounds_, style.penSize, style.fillOn));
}

void RoundRectObject::reshape(const BoundsChange& change) {
    // The corner handle leaves the bounds alone, and any other change leaves the corner size
    // alone.
    if (change.handle == ObjectHandle::Corner) {
        corner = cornerAt(change.point);
    } else {
        bounds_ = change.rect;
    }
}

void RoundRectObject::applyGeometry(const GeometryUndo& undo) {
    bounds_ = undo.bounds;
    // A change that saved no corner size restores the bounds only.
    if (const auto* saved = std::any_cast<Size>(&undo.detail)) corner = *saved;
}

// Maps from the rectangle the arc was made with, not from the last bounds, so repeated resizing
// does not add up rounding.
ArcShape ArcObject::arcIn(const Rect& rect) const {
    return {rect, pointMapFlip(arc_.start, arc_.rect, rect), pointMapFlip(arc_.end, arc_.rect, rect),
            arc_.pie};
}

DisplayObject* ArcObject::hitTest(Point point) {
    // The whole oval is tested first; the angles then only narrow down a hit.
    if (!hitOvalFrame(hitBoxAround(point), bounds_, style.penSize, style.fillOn)) return nullptr;
    const ArcShape arc = arcIn(bounds_);
    const Point center = rectCenter(bounds_);
    const double start = angleAround(center, arc.start);
    const double end = angleAround(center, arc.end);
    const double angle = angleAround(center, point);
    // When the start is greater than the end, the arc runs through straight down, where the angle
    // falls back to 0. From 5.5 to 0.5, the angles 6 and 0.2 are hits and 3 is not.
    return selfIf(start <= end ? angle >= start && angle <= end : angle >= start || angle <= end);
}

}  // namespace loom
