/*
 * Builds the objects that the editor works on by wrapping the plain graphic kinds in templates.
 * `Styled` adds reading, changing and undoing of attributes, `EditableShape` adds the outline
 * shown during a drag, and `ShapeWithPoints` adds a tool's own handles. The factory picks the
 * wrapper for each stored shape, bitmap, embedded object or text, so callers see only
 * `DisplayObjectPtr`. Changes to attributes arrive through `AttributeHolder`, limited to the mask
 * given as a template argument.
 */
#include "displayedit/objects/editable_objects.h"

#include "displayedit/objects/attributes.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/tools/tools.h"
#include "displayedit/typing/editable_text.h"
#include "graphics/display/kept_objects.h"
#include "graphics/display/shape_objects.h"
#include "graphics/shapes/handle_box.h"
#include "text/layout/text_layout.h"
#include "text/packing/packed_text.h"

namespace loom {
namespace {

constexpr AttributeMask kPenAttributes = Attribute::Mode | Attribute::PenColor | Attribute::PenSize |
                                         Attribute::PenPattern | Attribute::PenBackground;
constexpr AttributeMask kFillColors = Attribute::FillColor | Attribute::FillBackground;
constexpr AttributeMask kAreaAttributes =
    kPenAttributes | kFillColors | Attribute::FillOn | Attribute::FillPattern;
constexpr AttributeMask kLineAttributes = kPenAttributes | Attribute::Arrows;
// Images have no fill switch, pattern or pen to set, only the two colours and the drawing mode.
constexpr AttributeMask kImageAttributes = kFillColors | Attribute::Mode;

/// Offers the attributes `kAccepted` of the kind's `style`.
template <typename Kind, uint32_t kAccepted>
class Styled : public Kind, public AttributeHolder {
public:
    using Kind::Kind;

    AttributeMask acceptedAttributes() const override { return AttributeMask::fromBits(kAccepted); }

    Report reportAttributes() override {
        Report report{{this->style}, acceptedAttributes()};
        // An object without a fill switch reports it as mixed, so that `tbGetAttributes` does not
        // pass off the default as its value. `tbApplyColour` relies on this to set just the colour
        // of such an object.
        if (!report.has.has(Attribute::FillOn)) report.mixed = Attribute::FillOn;
        // While the fill is off the pattern has no value to show, so it counts as mixed.
        if (!this->style.fillOn) report.mixed |= Attribute::FillPattern;
        return report;
    }

    void recordAttributes(AttributeMask which) override {
        // Holds the id and a copy of the style, not a pointer, because the object may be gone or
        // replaced by the time the step is undone.
        tbUndoAdd([id = this->id(), which, former = Attributes{this->style}] {
            auto* object = dynamic_cast<AttributeHolder*>(tbSelectById(id));
            if (!object) return;
            // Records the present values before the former ones return, so that the undoing can
            // itself be undone.
            object->recordAttributes(which);
            object->applyAttributes(which & object->acceptedAttributes(), former);
        });
    }

    void applyAttributes(AttributeMask which, const Attributes& values) override {
        Attributes merged{this->style};
        tbMergeAttributes(which, merged, values);
        // Choosing a pen size also switches the pen on, or the new size would not show on an
        // object drawn without one.
        if (which.has(Attribute::PenSize)) merged.style.penOn = true;
        // Invalidated under the old style and again under the new one, as the two may cover
        // different areas, for instance with a thicker pen.
        this->invalidate();
        this->style = merged.style;
        this->invalidate();
    }
};

template <typename Kind, uint32_t kAccepted = kAreaAttributes.bits()>
class EditableShape : public Styled<Kind, kAccepted> {
public:
    using Styled<Kind, kAccepted>::Styled;

    void drawOutline(Dc dc, const BoundsChange& change, const Rect&, const GraphicStyle&) override {
        pigDrawShape(dc, shapeAfter(change), rubberBandStyle(this->style), kWhite);
    }

protected:
    /// A plain twin goes through the change, so the outline is exactly what the object will be.
    virtual PigShape shapeAfter(const BoundsChange& change) const {
        // `makeShapeObject` gives the plain kind, which is reshaped in place of this object; the
        // object keeps its own shape until the drag is carried out.
        const auto twin = std::static_pointer_cast<ShapeObject>(makeShapeObject(this->shape(), this->style));
        twin->reshape(change);
        return twin->shape();
    }
};

using EditableLine = EditableShape<LineObject, kLineAttributes.bits()>;

/// While `kTool` is current the shape offers points of its own in place of the eight handles.
template <typename Kind, ToolId kTool>
class ShapeWithPoints : public EditableShape<Kind> {
public:
    using EditableShape<Kind>::EditableShape;

    ObjectHandle hitHandle(Point point) override {
        if (!showsPoints()) return Kind::hitHandle(point);
        const std::vector<Point> points = handlePoints();
        for (size_t index = 0; index < points.size(); ++index) {
            // The index becomes the vertex handle, so it must follow the order of `handlePoints`.
            // Where boxes overlap, the earlier point wins.
            if (handleBoxAround(points[index]).contains(point)) return vertexHandle(index);
        }
        // A miss does not fall back on the eight handles, which are not drawn in this state.
        return ObjectHandle::None;
    }

    void drawHandles(Dc dc) override {
        if (!showsPoints()) return Kind::drawHandles(dc);
        for (const Point point : handlePoints()) drawHandleBox(dc, point, HandleFill::White);
    }

protected:
    virtual std::vector<Point> handlePoints() const = 0;

private:
    // Both hit testing and drawing ask this, so the handles that can be grabbed are the ones on
    // view.
    bool showsPoints() const { return this->isSelected() && tbCurrentTool() == kTool; }
};

class EditableRoundRect : public ShapeWithPoints<RoundRectObject, ToolId::RoundedRectangle> {
    using ShapeWithPoints::ShapeWithPoints;

    std::vector<Point> handlePoints() const override {
        // The corner is cut down to the bounds, so the handle stays inside a small rectangle. A
        // corner of 40 by 40 in bounds 30 wide and 100 high counts as 30 by 40, and the handle
        // lies 15 right of and 20 below the top left.
        const Size shown{std::min(corner.width, bounds_.width()), std::min(corner.height, bounds_.height())};
        return {bounds_.topLeft() + Point{shown.width / 2, shown.height / 2}};
    }
};

class EditablePolygon : public ShapeWithPoints<PolygonObject, ToolId::Polygon> {
    using ShapeWithPoints::ShapeWithPoints;

    std::vector<Point> handlePoints() const override { return points(); }
    // Needs no twin: the changed points are computed directly and go with the new rectangle.
    PigShape shapeAfter(const BoundsChange& change) const override {
        return PolygonShape{change.rect, pointsAfter(change)};
    }
};

// `std::visit` chooses the overload by the shape's type, so a new alternative of `PigShape` needs
// one here to compile. The style is held by reference and must outlive the visit.
struct ShapeMaker {
    const GraphicStyle& style;

    DisplayObjectPtr operator()(const RectShape& shape) { return make<EditableShape<RectObject>>(shape); }
    DisplayObjectPtr operator()(const OvalShape& shape) { return make<EditableShape<OvalObject>>(shape); }
    DisplayObjectPtr operator()(const ArcShape& shape) { return make<EditableShape<ArcObject>>(shape); }
    DisplayObjectPtr operator()(const RoundRectShape& shape) { return make<EditableRoundRect>(shape); }
    DisplayObjectPtr operator()(const LineShape& shape) { return make<EditableLine>(shape); }
    DisplayObjectPtr operator()(const PolygonShape& shape) { return make<EditablePolygon>(shape); }

    template <typename Kind>
    DisplayObjectPtr make(const auto& shape) {
        return std::make_shared<Kind>(shape, style);
    }
};

class EditableObjectFactory : public GraphicObjectFactory {
    DisplayObjectPtr makeShape(const PigShape& shape, const GraphicStyle& style) override {
        return makeEditableShape(shape, style);
    }

    DisplayObjectPtr makeBitmap(const PigBitmap& bitmap, const GraphicStyle& style) override {
        // Bitmaps and embedded objects get attributes only; `EditableShape`, with its drag
        // outline, is for shapes.
        return std::make_shared<Styled<BitmapObject, kImageAttributes.bits()>>(bitmap, style);
    }

    DisplayObjectPtr makeEmbedded(const PigEmbedded& embedded, const GraphicStyle& style,
                                  IconId icon) override {
        return std::make_shared<Styled<EmbeddedObject, kImageAttributes.bits()>>(embedded, style, icon);
    }

    DisplayObjectPtr makeText(const PigEmbedded& stored, Point offset, IconId icon, Window window) override {
        OwnedText text = textObjUnpack(stored.data, textFileOfIcon(icon), window);
        // Data that does not unpack to a text yields null, which callers of the factory have to
        // expect.
        if (!text) return nullptr;
        // Moved while the text is still owned here; the next line hands it over to the new object.
        textObjMoveBy(*text, offset);
        return std::make_shared<EditableText>(std::move(text), icon);
    }
};

}  // namespace

DisplayObjectPtr makeEditableShape(const PigShape& shape, const GraphicStyle& style) {
    return std::visit(ShapeMaker{style}, shape);
}

GraphicObjectFactory& editableObjectFactory() {
    // A static object, because `displayEditorStartUp` hands out its address, which must stay good
    // until shut-down clears it.
    static EditableObjectFactory factory;
    return factory;
}

GraphicStyle rubberBandStyle(const GraphicStyle& style) {
    // Only the pen's width counts, and at least 1: a pen of 0 gives a solid outline 1 wide, one of
    // 4 by 2 a checkered outline of 4 by 4.
    const int width = std::max(style.penSize.width, 1);
    // Inverse drawing lets a second pass over the same outline restore the pixels beneath it.
    return {.mode = DrawMode::Inverse,
            .shapeFlags = style.shapeFlags,
            .arrows = style.arrows,
            .fillOn = false,
            .penSize = {width, width},
            .penPattern = width > 1 ? kCheckerPattern : kSolidPattern};
}

}  // namespace loom
