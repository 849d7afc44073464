/*
 * Puts a path editor on the screen as a display object. Mouse events go to the editor, and the
 * changes it answers with are added to the paint lists before a paint pass is asked for. Changes
 * made to the path from outside are picked up in gatherUpdates.
 */
#include "graphics/paths/path_object.h"

#include "graphics/paths/path_geometry.h"
#include "graphics/screen/presentation_screen.h"

namespace loom {

PathObject::PathObject(MotionPath path) : editor_(std::move(path)) {
    bounds_ = editor_.bounds();
    layers = ScreenLayer::Background;
}

void PathObject::gatherUpdates(PaintPass& pass) {
    if (pass.layers.has(ScreenLayer::Background)) {
        if (const std::optional<PathEditor::Changes> changes = editor_.refresh()) {
            record(*changes);
            // A copy of the editor's bounds, so it has to be taken again after a refresh.
            bounds_ = editor_.bounds();
        }
    }
    DisplayObject::gatherUpdates(pass);
}

void PathObject::draw(PaintPass& pass) {
    // The mark of a dragged point may be anywhere.
    if (pass.clipTo(editor_.dragging() ? rlistBounds(pass.areas) : bounds_)) editor_.draw(pass.dc);
}

DisplayObject* PathObject::hitTest(Point point) { return curveHitTest(path(), point) ? this : nullptr; }

bool PathObject::mouseDown(const ObjectMouse& mouse) {
    return show(editor_.mouseDown(mouse.point, mouse.doubleClick));
}

void PathObject::mouseMoved(const ObjectMouse& mouse) { show(editor_.mouseMove(mouse.point)); }
void PathObject::mouseUp(const ObjectMouse& mouse) { show(editor_.mouseUp(mouse.point)); }

void PathObject::record(const PathEditor::Changes& changes) {
    for (const Rect& rect : changes.repaint) rlistAddRect(paintList_, rect);
    for (const Rect& rect : changes.uncovered) rlistAddRect(pendingList_, rect);
}

bool PathObject::show(const std::optional<PathEditor::Changes>& changes) {
    if (!changes) return false;
    // Set after the editor has handled the event, so a click that starts a drag already moves the
    // object to the middle layer.
    layers = editor_.dragging() ? ScreenLayer::Middle : ScreenLayer::Background;
    record(*changes);
    screenMarkDirty();
    return true;
}

}  // namespace loom
