/*
 * Draws a polygon click by click, and adds points to a finished one. The first press stores a
 * point in points_, and while that list is not empty the tool is tracking, also between clicks:
 * moves stretch a rubber band to the loose end, and further presses append points. A double click,
 * a press outside the presentation or one near the first point sets finished_, and the release
 * then makes the object through finish(), which end() uses as well. With Ctrl, a first press on an
 * existing polygon inserts a point there instead.
 */
#include "displayedit/objects/attributes.h"
#include "displayedit/objects/editable_objects.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/palettes/toolbox.h"
#include "displayedit/tools/constraints.h"
#include "displayedit/tools/tool.h"
#include "graphics/display/shape_objects.h"
#include "graphics/screen/presentation_screen.h"
#include "graphics/shapes/hit_test.h"
#include "graphics/shapes/primitives.h"
#include "platform/windows/placement.h"

namespace loom {
namespace {

constexpr size_t kMostPoints = 8176;
/// A press whose squared distance from the first point is less closes the polygon.
constexpr int kClosingDistance = 4;
// Measured on the bounds of 1 by 1 boxes around the points, so points 1 apart span 2 and are
// refused, and points 2 apart span 3 and pass. A level line is 1 high and makes no object.
constexpr int kSmallestSide = 3;

bool isOverPresentation(Point point) {
    return windowFromPoint(clientToScreen(screenWindow(), screenPointToClient(point))) == screenWindow();
}

/// False when there is no polygon at the point.
bool polygonInsertPoint(const ToolEvent& event) {
    auto* polygon = dynamic_cast<PolygonObject*>(dispListHitTest(tbEditedList(), event.rawPoint).object);
    if (!polygon) return false;
    std::vector<Point> points = polygon->points();
    // A full polygon still answers true, so that the press does not start a new one on top of it.
    if (points.size() >= kMostPoints) return true;
    const auto edge = hitPolygon(hitBoxAround(event.rawPoint), points, polygon->bounds(), {1, 1}, false);
    // The point goes in behind the one whose index was hit: index 1 puts it at position 2. Without
    // a hit edge it becomes the last point.
    points.insert(edge ? points.begin() + *edge + 1 : points.end(), event.point);

    tbUndoRecordGeometry(*polygon);
    // Invalidated before and after the change, because the new point can alter the area that the
    // polygon covers.
    polygon->invalidate();
    polygon->setPoints(std::move(points));
    polygon->invalidate();
    tbUndoCloseStep();
    return true;
}

class PolygonTool : public Tool {
public:
    bool isTracking() const override { return !points_.empty(); }

    bool end() override {
        if (isTracking()) finish();
        return true;
    }

    void press(const ToolEvent& event) override {
        if (!isTracking()) return start(event);
        const Point point = nextPoint(event);
        // A double click adds no point, since the press before it has already had its turn.
        if (event.doubleClick || !isOverPresentation(event.rawPoint)) {
            finished_ = true;
        } else if (distanceSquared(point, points_.front()) < kClosingDistance) {
            // Squared distances: an offset of (1, 1) gives 2 and closes, (2, 0) gives 4 and does
            // not. The first point itself is appended, because finish() recognizes a closed
            // polygon by equal ends.
            points_.push_back(points_.front());
            finished_ = true;
        } else if (point != points_.back() && points_.size() < kMostPoints) {
            points_.push_back(point);
        }
        showEdges(points_.back());
    }

    void move(const ToolEvent& event) override {
        if (isTracking() && !finished_) showEdges(nextPoint(event));
    }

    void release(const ToolEvent&) override {
        if (finished_) finish();
    }

private:
    void start(const ToolEvent& event) {
        if (event.doubleClick || (event.ctrl && polygonInsertPoint(event))) return;
        tbDeselectAll();
        points_ = {event.point};
    }

    Point nextPoint(const ToolEvent& event) const {
        // Needs a point in points_ to measure the angle from, so start() takes its point as it
        // comes.
        return event.shift ? constrainAngle(points_.back(), event.point) : event.point;
    }

    void showEdges(Point looseEnd) const {
        std::vector<Point> points = points_;
        points.push_back(looseEnd);
        const GraphicStyle band = rubberBandStyle(tbGetDefaultAttributes().style);
        showRubberBand([&](Dc dc) { gfxDrawPolygon(dc, band, points, kWhite); });
        tbShowPosition(looseEnd);
    }

    void finish() {
        hideRubberBand();
        finished_ = false;
        // Emptying points_ here ends the tracking, even when the polygon turns out too small and
        // is dropped.
        PolygonShape polygon{{}, std::exchange(points_, {})};
        for (const Point point : polygon.points) polygon.rect = polygon.rect.united(Rect::at(point, {1, 1}));
        if (polygon.rect.width() < kSmallestSide || polygon.rect.height() < kSmallestSide) return;

        GraphicStyle style = tbGetDefaultAttributes().style;
        style.arrows = Arrows::None;
        style.shapeFlags.set(ShapeFlag::Closed, polygon.points.front() == polygon.points.back());
        tbAddObject(makeEditableShape(polygon, style));
        tbUndoCloseStep();
    }

    std::vector<Point> points_;
    bool finished_ = false;  ///< It is made at the release.
};

}  // namespace

std::unique_ptr<Tool> makePolygonTool() { return std::make_unique<PolygonTool>(); }

}  // namespace loom
