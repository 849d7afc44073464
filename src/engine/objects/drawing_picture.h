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

    void repaint() override;
    void invalidate() override;
    bool animate(bool stepDue) override;
    void purging() override;

private:
    DisplayObjectId pressed_ = DisplayObjectId::None;
};

/// The icon's picture, in that layer; it is made when there is none. Null without an icon.
DrawingPicture* exFuncPictureGet(IconId icon, ScreenLayers mode, int layer);

}  // namespace loom
