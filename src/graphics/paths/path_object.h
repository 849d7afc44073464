#pragma once

#include "graphics/display/display_object.h"
#include "graphics/paths/path_editor.h"

namespace loom {

/// A motion path that is edited in the presentation window. It lies in the background layer, whose buffer
/// goes on showing the whole path while the mark of a dragged point moves over it.
class PathObject : public DisplayObject {
public:
    explicit PathObject(MotionPath path = {});

    /// A change shows at the next paint pass; call `screenMarkDirty` to ask for one.
    MotionPath& path() { return editor_.path(); }
    const MotionPath& path() const { return editor_.path(); }

    void gatherUpdates(PaintPass& pass) override;
    void draw(PaintPass& pass) override;
    DisplayObject* hitTest(Point point) override;
    bool mouseDown(const ObjectMouse& mouse) override;
    void mouseMoved(const ObjectMouse& mouse) override;
    void mouseUp(const ObjectMouse& mouse) override;

private:
    void record(const PathEditor::Changes& changes);
    /// False when the event was not for the path.
    bool show(const std::optional<PathEditor::Changes>& changes);

    PathEditor editor_;
};

}  // namespace loom
