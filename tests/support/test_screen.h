#pragma once

#include "graphics/display/display_list.h"
#include "graphics/display/shape_objects.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/windows/application.h"
#include "platform/windows/paint.h"
#include "platform/windows/window.h"

namespace loom {

/// The presentation screen on a bare window, painted and empty, for as long as it lives.
class TestScreen {
public:
    explicit TestScreen(Size size = {640, 480}) {
        screenInit();
        registerWindowClass({.name = "TestScreen"});
        screenAttachWindow(createWindow(
            {.className = "TestScreen", .style = WindowStyle::Visible, .rect = Rect::at({}, size)}));
        screenFlushUpdates();
        validateWindow(screenWindow());
    }
    ~TestScreen() { screenTerm(); }

    /// Adds an object in front of the others; it shows after the next paint.
    static DisplayObject& show(const DisplayObjectPtr& object, ScreenLayers layers = ScreenLayer::Middle) {
        object->layers = layers;
        screenList().append(object);
        object->repaint();
        return *object;
    }

    /// The window's own pixels, after painting what waits.
    static Bitmap painted() {
        screenFlushUpdates();
        return dcBitmap(screenGetDC());
    }

private:
    PlatformSession platform_;
};

/// A rectangle that is all of one colour.
inline DisplayObjectPtr colorBox(const Rect& rect, Color color) {
    return makeShapeObject(RectShape{rect}, {.fillColor = color, .penColor = color});
}

}  // namespace loom
