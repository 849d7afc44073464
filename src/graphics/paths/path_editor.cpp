/*
 * Turns mouse events into edits of one path and reports the areas to redraw. While a point is
 * dragged the path itself stays unchanged; `mouseUp` stores the new position. After edits,
 * `refresh` recomputes the segments and reports the old and new bounds.
 */
#include "graphics/paths/path_editor.h"

#include "graphics/paths/path_drawing.h"
#include "graphics/paths/path_geometry.h"
#include "platform/drawing/dc.h"

namespace loom {

// The bounds are read from the member because the parameter has been moved from, so `path_` must
// be declared before `bounds_`.
PathEditor::PathEditor(MotionPath path) : path_(std::move(path)), bounds_(curveBounds(path_)) {}

// Needs a drag in progress. Moving by the mouse's offset avoids a jump: a point at (10,10) grabbed
// at (12,11) and pulled to (20,15) goes to (18,14).
Point PathEditor::draggedPosition() const {
    return curveGetPoint(path_, path_.selected) + (drag_->current - drag_->start);
}

void PathEditor::draw(Dc dc) const {
    if (drag_) {
        const bool smooth = curveGetPointValue(path_, path_.selected);
        curveDrawMark(dc, curveGetPoint(path_, path_.selected), smooth, PathMark::DragOrigin);
        curveDrawMark(dc, draggedPosition(), smooth, PathMark::Selected);
        return;
    }
    const DcSaver saved(dc);
    setPen(dc, Pen{kBlack});
    setMix(dc, Mix::Copy);
    curveDraw(dc, path_);
    curveDrawHandles(dc, path_);
}

std::optional<PathEditor::Changes> PathEditor::mouseDown(Point point, bool doubleClick) {
    const std::optional<PathHit> hit = curveHitTest(path_, point);
    if (!hit) return std::nullopt;
    Changes changes;
    const bool smooth = curveGetPointValue(path_, hit->index);
    if (!hit->onPoint) {
        const int added = hit->index + 1;
        // Before the insertion `added` still names the segment's end, so the new point is smooth
        // if either neighbour is.
        curveInsertPoint(path_, added, hit->point, smooth || curveGetPointValue(path_, added));
        path_.selected = added;
        return changes;
    }
    if (doubleClick) {
        curveSetPointValue(path_, hit->index, !smooth);
    } else {
        // Must come before `selected` changes, so that the previous selection's mark is redrawn
        // too.
        if (path_.hasPoint(path_.selected))
            changes.repaint.push_back(curveMarkBounds(path_.point(path_.selected).at));
        changes.repaint.push_back(curveMarkBounds(hit->point));
        drag_ = Drag{point, point};
    }
    path_.selected = hit->index;
    return changes;
}

std::optional<PathEditor::Changes> PathEditor::mouseMove(Point point) {
    if (!drag_) return std::nullopt;
    const Rect left = curveMarkBounds(draggedPosition());
    drag_->current = point;
    return Changes{.repaint = {curveMarkBounds(draggedPosition())}, .uncovered = {left}};
}

std::optional<PathEditor::Changes> PathEditor::mouseUp(Point point) {
    std::optional<Changes> changes = mouseMove(point);
    if (!changes) return std::nullopt;
    // The position depends on the drag, so it is stored before the drag is cleared.
    curveSetPoint(path_, path_.selected, draggedPosition());
    drag_.reset();
    return changes;
}

std::optional<PathEditor::Changes> PathEditor::refresh() {
    if (!curveRecalc(path_)) return std::nullopt;
    const Rect before = std::exchange(bounds_, curveBounds(path_));
    return Changes{.repaint = {}, .uncovered = {before, bounds_}};
}

}  // namespace loom
