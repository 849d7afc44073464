/*
 * Turns mouse, key, focus and input-method input into messages for the movie's driver. Each
 * handler first looks at `mouseEvents_` or `keyEvents_` and sends nothing when the driver did not
 * ask for that kind. Where the driver's answer is used, anything but 0 means that it took the
 * input.
 */
#include "engine/objects/movie_object.h"

#include <string>

#include "engine/objects/runtime_object.h"
#include "graphics/screen/presentation_screen.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/selectors.h"

namespace loom {
namespace {

/// What each button's press, double click and release become for the driver.
struct ButtonMessages {
    int32_t down;
    int32_t doubleClick;
    int32_t up;
};

ButtonMessages buttonMessages(ObjectMouse::Button button) {
    switch (button) {
    case ObjectMouse::Button::Right: return {XMO_RIGHT_DOWN, XMO_RIGHT_DOUBLE_CLICK, XMO_RIGHT_UP};
    case ObjectMouse::Button::Middle: return {XMO_MIDDLE_DOWN, XMO_MIDDLE_DOUBLE_CLICK, XMO_MIDDLE_UP};
    case ObjectMouse::Button::Left: break;
    }
    return {XMO_MOUSE_DOWN, XMO_DOUBLE_CLICK, XMO_MOUSE_UP};
}

}  // namespace

int16_t MovieObject::sendPoint(int32_t message, Point point) {
    // As the place the driver was told: in the client coordinates of the presentation window.
    const Point client = point - screenGetScrollOrigin();
    XmoPoint record{.x = client.x, .y = client.y};
    return movie_->sendRecord(message, record);
}

int16_t MovieObject::sendKey(int32_t message, uint32_t code) {
    int32_t key = int32_t(code);
    return movie_->sendRecord(message, key);
}

bool MovieObject::mouseDown(const ObjectMouse& mouse) {
    if (!mouseEvents_) return false;
    const ButtonMessages messages = buttonMessages(mouse.button);
    // One call sends one message: a right double click gives XMO_RIGHT_DOUBLE_CLICK without an
    // XMO_RIGHT_DOWN.
    return sendPoint(mouse.doubleClick ? messages.doubleClick : messages.down, mouse.point) != 0;
}

void MovieObject::mouseMoved(const ObjectMouse& mouse) {
    if (mouseEvents_) sendPoint(XMO_MOUSE_MOVE, mouse.point);
}

void MovieObject::mouseUp(const ObjectMouse& mouse) {
    if (mouseEvents_) sendPoint(buttonMessages(mouse.button).up, mouse.point);
}

bool MovieObject::keepsPointer(Point point, bool hasMoved) {
    if (!mouseEvents_) return false;
    if (!hasMoved) return keptPointer_;
    // Sent before the interactivity is looked at, so that the driver hears of the move even when
    // that setting alone keeps the pointer.
    const bool answered = sendPoint(XMO_MOUSE_MOVE, point) != 0;
    // A driver that plays the icon's interactivity shows its own pointer over the movie.
    const EngineTrailer* trailer = exTrailer(*this);
    const bool interactive =
        interactivity_ && trailer && iconGetInfo(trailer->icon, sel::kMovieInteractivity) != 0;
    keptPointer_ = answered || interactive;
    return keptPointer_;
}

bool MovieObject::setFocused(bool focused, Dc) {
    if (!keyEvents_) return false;
    int32_t flag = focused ? 1 : 0;
    // The answer is dropped: a driver that takes keys gets the focus, and loses it, whatever it
    // says.
    movie_->sendRecord(XMO_FOCUS, flag);
    return true;
}

bool MovieObject::keyInput(ObjectKey kind, uint32_t code) {
    if (!keyEvents_) return false;
    switch (kind) {
    case ObjectKey::Down: return sendKey(XMO_KEY_DOWN, code) != 0;
    case ObjectKey::Character: return sendKey(XMO_CHARACTER, code) != 0;
    // The driver is told of the release, but the key is reported as not taken whatever it answers.
    case ObjectKey::Up: sendKey(XMO_KEY_UP, code); return false;
    }
    return false;
}

bool MovieObject::takeComposedText(std::string_view text) {
    if (!keyEvents_) return false;
    // A string view need not end in a null character, as `c_str()` does. The message only points
    // at the copy, which must therefore outlive the call.
    const std::string copy(text);
    XmoWindowMessage message{
        .message = XMO_WM_IME_COMPOSITION, .wParam = 0, .lParam = 0, .text = copy.c_str()};
    return movie_->sendRecord(XMO_WINDOW_MESSAGE, message) != 0;
}

}  // namespace loom
