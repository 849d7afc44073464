#pragma once

// What the drawing functions draw for an icon: one runtime object, whose members are the shapes.

#include "graphics/display/group_object.h"

namespace loom {

class DrawingPicture : public GroupObject {
public:
    /// In front of the others, to be painted by the next screen update.
    void add(const DisplayObjectPtr& member);

    bool mouseDown(const ObjectMouse& mouse) override;
    void mouseMoved(const ObjectMouse& mouse) override;
    void mouseUp(const ObjectMouse& mouse) override;

    // Shapes are only ever added, and are moved and erased all together. So painting asks no member what has
    // changed, and a new shape costs the same however many there are.
    void repaint() override;
    void invalidate() override;
    void gatherUpdates(PaintPass& pass) override;
    void draw(PaintPass& pass) override;

    bool animate(bool stepDue) override;
    /// Shapes erased by themselves, such as the objects of user code, leave with the picture's own list.
    void purging() override;

private:
    DisplayObjectId pressed_ = DisplayObjectId::None;
    size_t drawnCount_ = 0;  ///< The members behind this place have been drawn before.
};

/// The icon's picture, in that layer; it is made when there is none. Null without an icon.
DrawingPicture* exFuncPictureGet(IconId icon, ScreenLayers mode, int layer);
/// Adds a shape to the icon's picture, once any pending transition is dropped. The picture takes the icon's
/// display sequence number, so that it is erased with what the icon showed. Null, and nothing added, without
/// an icon.
DrawingPicture* exFuncPictureAdd(IconId icon, ScreenLayers mode, int layer, const DisplayObjectPtr& shape);

}  // namespace loom
