#pragma once

// The shapes as display objects: their geometry, drawing, hit tests and storing. The display editor
// derives its own kinds from these, and adds attributes, rubber bands and the handles of its tools.

#include "graphics/display/display_object.h"
#include "graphics/picture/pig_shape.h"

namespace loom {

class ShapeObject : public DisplayObject {
public:
    GraphicStyle style;

    /// As it is drawn and stored now.
    virtual PigShape shape() const = 0;

    void draw(PaintPass& pass) override;
    ResizeRules resizeRules(ObjectHandle handle) const override;
    Error encode(PictureEncoding& encoding) override;
    Error saveState(ByteWriter& out) override;
    Error restoreState(ByteReader& in, IconId owner) override;

protected:
    ShapeObject(const Rect& bounds, const GraphicStyle& style) : DisplayObject(bounds), style(style) {}

    DisplayObject* selfIf(bool hit) { return hit ? this : nullptr; }
};

class RectObject : public ShapeObject {
public:
    RectObject(const RectShape& shape, const GraphicStyle& style) : ShapeObject(shape.rect, style) {}

    PigShape shape() const override { return RectShape{bounds_}; }
    DisplayObject* hitTest(Point point) override;
    bool coversBounds() const override;
    StoredKind storedKind() const override { return StoredKind::Rectangle; }
};

class OvalObject : public ShapeObject {
public:
    OvalObject(const OvalShape& shape, const GraphicStyle& style) : ShapeObject(shape.rect, style) {}

    PigShape shape() const override { return OvalShape{bounds_}; }
    DisplayObject* hitTest(Point point) override;
    StoredKind storedKind() const override { return StoredKind::Oval; }
};

class RoundRectObject : public ShapeObject {
public:
    RoundRectObject(const RoundRectShape& shape, const GraphicStyle& style)
        : ShapeObject(shape.rect, style), corner(shape.corner) {}

    Size corner;

    /// The corner size that dragging `ObjectHandle::Corner` to a point gives.
    Size cornerAt(Point point) const;

    PigShape shape() const override { return RoundRectShape{bounds_, corner}; }
    DisplayObject* hitTest(Point point) override;
    void reshape(const BoundsChange& change) override;

protected:
    std::any geometryDetail() const override { return corner; }
    void applyGeometry(const GeometryUndo& undo) override;
};

/// An arc or a pie.
class ArcObject : public ShapeObject {
public:
    ArcObject(const ArcShape& shape, const GraphicStyle& style)
        : ShapeObject(shape.rect, style), arc_(shape) {}

    /// The arc as it would be in other bounds.
    ArcShape arcIn(const Rect& rect) const;

    PigShape shape() const override { return arcIn(bounds_); }
    DisplayObject* hitTest(Point point) override;

private:
    ArcShape arc_;  ///< As it was made.
};

/// `style.straightLine` marks a line of the Straight Line tool.
class LineObject : public ShapeObject {
public:
    LineObject(const LineShape& line, const GraphicStyle& style);

    const LineShape& line() const { return line_; }
    void setLine(const LineShape& line);

    PigShape shape() const override { return line_; }
    Rect visualBounds() const override;
    /// Moves one end, or keeps the line on the same diagonal of the new bounds.
    void reshape(const BoundsChange& change) override;
    DisplayObject* hitTest(Point point) override;
    ObjectHandle hitHandle(Point point) override;
    void drawHandles(Dc dc) override;
    ResizeRules resizeRules(ObjectHandle handle) const override;
    StoredKind storedKind() const override { return StoredKind::Line; }
    Error saveState(ByteWriter& out) override;
    Error restoreState(ByteReader& in, IconId owner) override;

protected:
    std::any geometryDetail() const override { return line_; }
    void applyGeometry(const GeometryUndo& undo) override;

private:
    LineShape line_;
};

/// Keeps its points as they were drawn and maps them into the bounds, so resizing loses nothing.
class PolygonObject : public ShapeObject {
public:
    PolygonObject(const PolygonShape& polygon, const GraphicStyle& style)
        : ShapeObject(polygon.rect, style), drawn_{polygon} {}

    /// Where the points are now, and where a change would put them.
    std::vector<Point> points() const;
    std::vector<Point> pointsAfter(const BoundsChange& change) const;
    /// The bounds follow the points.
    void setPoints(std::vector<Point> points);

    PigShape shape() const override { return PolygonShape{bounds_, points()}; }
    Rect visualBounds() const override;
    /// Moves a vertex, or scales and mirrors.
    void reshape(const BoundsChange& change) override;
    void beginChange(const GeometryRecorder& record = {}) override;
    DisplayObject* hitTest(Point point) override;
    ResizeRules resizeRules(ObjectHandle handle) const override;

protected:
    std::any geometryDetail() const override { return drawn_; }
    void applyGeometry(const GeometryUndo& undo) override;

private:
    struct Drawn {
        PolygonShape polygon;
        Flips flips{};
    };

    Flips flipsAfter(const BoundsChange& change) const;

    Drawn drawn_;
    Flips savedFlips_;
};

/// A style as the state of a running piece keeps it.
void writeGraphicStyle(ByteWriter& out, const GraphicStyle& style);
GraphicStyle readGraphicStyle(ByteReader& in);

/// The object of the class above that fits the shape.
DisplayObjectPtr makeShapeObject(const PigShape& shape, const GraphicStyle& style);

}  // namespace loom
