// The tools that make a shape with one drag.
#include "displayedit/objects/attributes.h"
#include "displayedit/objects/editable_objects.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/palettes/toolbox.h"
#include "displayedit/tools/constraints.h"
#include "displayedit/tools/tool.h"

namespace loom {
namespace {

constexpr Size kNewCorner{30, 30};

// The square that the pen covers around a point; a size below 1 counts as 1. A pen of 5 at (10,
// 10) starts at (8, 8) and reaches through 12.
Rect tbPenSquare(Point at, int penSize) {
    const int size = std::max(penSize, 1);
    return Rect::at(at - Point{size / 2, size / 2}, {size, size});
}

// One class serves the lines, the ellipse and both rectangles, told apart by id_. start_ is set
// from press to release, and the band and the final object both come from shapeTo() and style(),
// so they agree.
class ShapeTool : public Tool {
public:
    explicit ShapeTool(ToolId id) : id_(id) {}

    bool isTracking() const override { return start_.has_value(); }

    bool end() override {
        // Drops the drag without making an object.
        start_.reset();
        return true;
    }

    void press(const ToolEvent& event) override {
        // start_ stays empty, so the move and release that follow do nothing.
        if (event.doubleClick) return;
        tbDeselectAll();
        start_ = event.point;
        tbShowSize(Rect::at(event.point, {}));
    }

    void move(const ToolEvent& event) override {
        if (!start_) return;
        const std::optional<PigShape> shape = shapeTo(event);
        // Called even without a shape, so that the previous band goes away when the drag shrinks
        // to nothing.
        showRubberBand([&](Dc dc) {
            if (shape) pigDrawShape(dc, *shape, rubberBandStyle(style()), kWhite);
        });
        tbShowSize(shape ? pigShapeBounds(*shape, style()) : Rect::between(*start_, event.point));
    }

    void release(const ToolEvent& event) override {
        if (!start_) return;
        hideRubberBand();
        if (const auto shape = shapeTo(event)) tbAddObject(makeEditableShape(*shape, style()));
        tbUndoCloseStep();
        start_.reset();
    }

private:
    bool drawsLines() const { return id_ == ToolId::StraightLine || id_ == ToolId::DiagonalLine; }

    GraphicStyle style() const {
        GraphicStyle style = tbGetDefaultAttributes().style;
        style.straightLine = id_ == ToolId::StraightLine;
        if (!drawsLines()) style.arrows = Arrows::None;
        return style;
    }

    /// Nothing for a rectangle without width or height.
    std::optional<PigShape> shapeTo(const ToolEvent& event) const {
        const Point from = *start_;
        if (drawsLines()) {
            // The straight line is constrained with or without Shift, the diagonal one just with
            // it.
            const bool constrained = event.shift || id_ == ToolId::StraightLine;
            return LineShape{from, constrained ? constrainAngle(from, event.point) : event.point};
        }
        const Point to = event.shift ? constrainProportions(from, event.point) : event.point;
        // Tested on the bare points, because the pen squares below would give even a flat drag
        // some width and height.
        if (to.x == from.x || to.y == from.y) return std::nullopt;
        const int pen = style().penSize.width;
        // Covers the pen at both corners, whichever way the drag went: (10, 10) to (50, 40) with a
        // pen of 5 gives 45 by 35 from (8, 8).
        const Rect rect = tbPenSquare(from, pen).united(tbPenSquare(to, pen));
        if (id_ == ToolId::Ellipse) return OvalShape{rect};
        if (id_ == ToolId::Rectangle) return RectShape{rect};
        return RoundRectShape{rect, kNewCorner};
    }

    ToolId id_;
    std::optional<Point> start_;
};

}  // namespace

std::unique_ptr<Tool> makeShapeTool(ToolId tool) { return std::make_unique<ShapeTool>(tool); }

}  // namespace loom
