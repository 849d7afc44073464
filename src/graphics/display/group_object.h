#pragma once

#include "graphics/display/display_list.h"

namespace loom {

/// Holds a list of members and passes on to them what it is told. They are drawn in the passes of the
/// group's layers that are also their own.
class GroupObject : public DisplayObject {
public:
    using DisplayObject::DisplayObject;

    DisplayList* members() override { return &members_; }

    /// Makes the bounds those of the members; to be called when these have changed by themselves.
    void updateBounds();

    void setLayer(ScreenLayers to) override;
    /// Scales and mirrors the members from where they were at `beginChange`, so rounding never adds up.
    void reshape(const BoundsChange& change) override;
    /// Records one entry for the group with all that is in it.
    void beginChange(const GeometryRecorder& record = {}) override;
    void changeEnded() override;

    void repaint() override;
    void invalidate() override;
    void gatherUpdates(PaintPass& pass) override;
    void draw(PaintPass& pass) override;
    void skipDraw() override;

    DisplayObject* hitTest(Point point) override;
    bool containsPoint(Point point) override;
    void setSelected(bool selected) override;
    void drawHandles(Dc dc) override;

    bool mouseDown(const ObjectMouse& mouse) override;
    /// The frontmost member that uses the turn has it.
    bool mouseWheel(Point point, int wheelDelta) override;
    void mouseMoved(const ObjectMouse& mouse) override;
    void mouseUp(const ObjectMouse& mouse) override;
    void notify(ObjectNotice notice) override;

    Error encode(PictureEncoding& encoding) override;
    /// With the members, each as its `storedKind`.
    Error saveState(ByteWriter& out) override;
    Error restoreState(ByteReader& in, IconId owner) override;

protected:
    void onErase() override;
    std::any geometryDetail() const override;
    void applyGeometry(const GeometryUndo& undo) override;

    DisplayList members_;
};

/// Tells how to make a blank object of a kind of a higher folder, for `restoreState` to fill. A member of
/// a kind that nobody makes comes back inert.
void dispSetStoredKind(StoredKind kind, std::function<DisplayObjectPtr()> make);

}  // namespace loom
