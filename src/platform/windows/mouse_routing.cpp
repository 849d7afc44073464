// Which window gets mouse input, and what happens before it does.

#include "platform/qt/input_queue.h"
#include "platform/qt/window_state.h"
#include "platform/windows/focus.h"
#include "platform/windows/screen.h"

namespace loom {
namespace {

using Kind = RawInput::Kind;

struct Hit {
    Window window;
    HitArea area = HitArea::Nowhere;
};

// May name a window that has since been destroyed, so it is looked up with `findWindow` before
// use.
Window hovered;

/// Disabled and transparent children leave the point to what lies beneath them.
Hit hitWithin(Window window, Point onScreen) {
    // Tested before the children, so a hidden or disabled window takes its whole subtree out of
    // the search.
    if (!isWindowVisible(window) || !isWindowEnabled(window) || !windowRect(window).contains(onScreen))
        return {};
    // A point on the frame skips the children and goes straight to this window's own `NcHitTest`.
    if (clientRect(window).contains(screenToClient(window, onScreen))) {
        for (Window child : childWindows(window)) {
            if (const Hit hit = hitWithin(child, onScreen); hit.window) return hit;
        }
    }
    const auto area = HitArea(sendMessage({.window = window, .id = Msg::NcHitTest, .point = onScreen}));
    // An empty hit sends the caller's loop on to the next sibling, and after the last one to the
    // parent's own test.
    return area == HitArea::Transparent ? Hit() : Hit{window, area};
}

Window topLevelUnder(const RawInput& input) {
    // The window named by the input counts only while it is visible and still holds the point;
    // otherwise the screen is searched again.
    const bool known = isWindowVisible(input.topLevel) && windowRect(input.topLevel).contains(input.onScreen);
    return known ? input.topLevel : topLevelWindow(windowFromPoint(input.onScreen));
}

Msg clientMessageOf(const RawInput& input, bool wantsDoubleClicks) {
    if (input.kind == Kind::Move) return Msg::MouseMove;
    const auto pick = [&](Msg down, Msg up, Msg doubleClick) {
        return !input.down ? up : input.doubleClick && wantsDoubleClicks ? doubleClick : down;
    };
    switch (input.key) {
    case VirtualKey::LeftButton: return pick(Msg::LeftDown, Msg::LeftUp, Msg::LeftDoubleClick);
    case VirtualKey::RightButton: return pick(Msg::RightDown, Msg::RightUp, Msg::RightDoubleClick);
    default: return pick(Msg::MiddleDown, Msg::MiddleUp, Msg::MiddleDoubleClick);
    }
}

void setHovered(Window window) {
    // `hovered` changes before anything is sent, so a `MouseLeave` handler that leads back here
    // already finds the new window.
    const WindowRef left = findWindow(std::exchange(hovered, window));
    if (!left || left->handle == window) return;
    if (std::exchange(left->hotButton, HitArea::Nowhere) != HitArea::Nowhere) repaintFrame(*left);
    leaveHoveredWidget();
    sendMessage(left->handle, Msg::MouseLeave);
}

/// False when the click is eaten.
bool activateForPress(const Hit& hit, Msg cause, Point onScreen) {
    // Each ancestor hears of the press, nearest first, with the point in its own client
    // coordinates, before any activation.
    for (Window parent = parentWindow(hit.window); parent; parent = parentWindow(parent)) {
        sendMessage({parent, Msg::ParentNotify, 0, raw(cause), screenToClient(parent, onScreen)});
    }
    const Window topLevel = topLevelWindow(hit.window);
    // Compares the hit window itself, not its top-level window, so a press in a child of the
    // active window still asks `MouseActivate`.
    if (hit.window == activeWindow()) return true;
    using enum MouseActivation;
    const auto answer = MouseActivation(
        sendMessage({hit.window, Msg::MouseActivate, raw(hit.area), raw(cause), {}, topLevel}));
    // Activating and eating are decided separately: `ActivateAndEat` activates and returns false,
    // while `NoActivate` leaves the activation alone and returns true.
    if (answer != NoActivate && answer != NoActivateAndEat) setActiveWindow(topLevel);
    return answer != ActivateAndEat && answer != NoActivateAndEat;
}

}  // namespace

bool acceptsInput(Window window) {
    return isWindowEnabled(window) && (!parentWindow(window) || acceptsInput(parentWindow(window)));
}

Message routeMouseInput(const RawInput& input) {
    // A capture skips hit testing altogether: no `NcHitTest` is sent, and the area counts as
    // `Client` even when the pointer is outside the window.
    const Hit hit = captureWindow() ? Hit{captureWindow(), HitArea::Client}
                                    : hitWithin(topLevelUnder(input), input.onScreen);
    const WindowRef window = findWindow(hit.window);
    if (!window || hit.area == HitArea::Refused || hit.area == HitArea::Nowhere) return {};

    const Point point = screenToClient(hit.window, input.onScreen);
    // Handled before the area is looked at, so a wheel turned over the frame also arrives as
    // `MouseWheel` with a client point.
    if (input.kind == Kind::Wheel)
        return {hit.window, Msg::MouseWheel, input.mouseKeys.bits(), input.wheelDelta, point};
    if (hit.area == HitArea::Client) {
        return Message::mouse(hit.window, clientMessageOf(input, window->windowClass.doubleClicks), point,
                              input.mouseKeys);
    }
    // Frame messages have double clicks whatever the window class says: 0x0203 - 0x0200 + 0x00A0
    // gives 0x00A3, `NcLeftDoubleClick`. The point stays in screen coordinates.
    return {hit.window, nonClientMouseMessage(clientMessageOf(input, true)), raw(hit.area), 0,
            input.onScreen};
}

bool prepareMouseMessage(const RawInput& input, const Message& message) {
    if (captureWindow() || input.kind == Kind::Wheel) return true;
    const bool inFrame = kNcMouseMessages.contains(message.id);
    // The hit is rebuilt from the message, which spares the window a second `NcHitTest`.
    const Hit hit{message.window, inFrame ? message.hitArea() : HitArea::Client};
    const Msg cause = inFrame ? clientMouseMessage(message.id) : message.id;
    setHovered(hit.window);
    // Only a press can be eaten; moves and releases are wanted without asking. `SetCursor` follows
    // in either case.
    const bool wanted = !input.down || activateForPress(hit, cause, input.onScreen);
    sendMessage({hit.window, Msg::SetCursor, raw(hit.area), raw(cause), {}, hit.window});
    // The handlers called above may have destroyed the window.
    return wanted && isWindow(hit.window);
}

void refuseMouseInput(const RawInput& input) {
    notePointerLeft();
    const Window topLevel = topLevelUnder(input);
    if (!topLevel) return;
    if (!isWindowEnabled(topLevel)) setMouseCursor(standardCursor(StandardCursor::Arrow));
    if (input.down) systemBeep();
}

void notePointerLeft() { setHovered({}); }

}  // namespace loom
