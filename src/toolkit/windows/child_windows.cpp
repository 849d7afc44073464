/*
 * Makes the main window's children act like windows with an active one among them. wndChildMessage
 * sees a child's messages first and either answers them or lets the child's own procedure go on.
 * Before a window is hit or activated, the windows above it are asked whether they permit it.
 * Activation runs from wndActivateChild through wndSetActive, which tells the window, sets its
 * focus and records it in the shared state. That state also holds the mouse capture to restore,
 * and whether the user is moving or sizing a child.
 */
#include "toolkit/windows/child_windows.h"

#include "platform/base/scope.h"
#include "platform/windows/caret.h"
#include "platform/windows/focus.h"
#include "platform/windows/message_queue.h"
#include "toolkit/help/context_help.h"
#include "toolkit/windows/host.h"
#include "toolkit/windows/module_resets.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

/// How much of a caption the user cannot push under the toolbar.
constexpr int kCaptionLeftInReach = 8;

struct ChildState {
    Window active;
    Window capture;
    bool userIsPlacing = false;  ///< A child is being moved, sized, minimised, maximised or restored.
} state;

// Walks down from the active child to the window in question; the first answer other than 0
// decides. The flag tells the asked window whether a point comes with the question. With no active
// child nobody is asked and the use is allowed.
WindowUse askWindowsAbove(Window window, std::optional<Point> hitTest) {
    for (Window above = wndActiveChild(); above && above != window; above = siblingBelow(above)) {
        const Message question = Message::withFlag(above, kMsgMayUseWindow, hitTest.has_value(), window);
        if (const Answer answer = sendMessage(question.at(hitTest.value_or(Point()))))
            return WindowUse(answer);
    }
    return WindowUse::Allowed;
}

std::optional<Answer> hitTest(const Message& message) {
    switch (askWindowsAbove(message.window, message.point)) {
    case WindowUse::Refused: return raw(HitArea::Refused);
    case WindowUse::WithoutActivation:
        // The inside of the window still takes the mouse, but its frame does not, so it cannot be
        // moved or sized from there.
        return raw(HitArea(defaultWindowProc(message)) == HitArea::Client ? HitArea::Client
                                                                          : HitArea::Refused);
    default: return std::nullopt;
    }
}

// Corrects a position before it takes effect. With a toolbar height of 31 and a top inset of 26,
// the smallest y is 31 - 26 + 8 = 13; a corner at y 5 is 8 too high and moves down to 13.
void keepCaptionInReach(Window window, WindowPosition& change) {
    // Moving or sizing must not change the order of the windows, so this is dropped even when the
    // corner needs no correction.
    change.stacking.reset();
    if (!change.corner) return;
    const int overshoot =
        wndToolbarHeight() - wndFrameInsets(window).top + kCaptionLeftInReach - change.corner->y;
    if (overshoot <= 0) return;
    change.corner->y += overshoot;
    // When the window is being sized, the height gives up what the corner moved, which keeps the
    // bottom edge in place. A plain move keeps its size.
    if (change.size && *change.size != windowRect(window).size()) change.size->height -= overshoot;
}

// Offers a mouse message for another child to the active one. An answer other than 0 means it was
// used, and the window under the pointer does not get it.
std::optional<Answer> tellActiveChildOfMouse(const Message& message) {
    const Msg id = kNcMouseMessages.contains(message.id) ? clientMouseMessage(message.id) : message.id;
    if (state.active == message.window) return std::nullopt;
    Message foreign = message.to(state.active).as(foreignMouseMessage(id));
    // Only a message from the client area carries its window along, for wndForeignMouseClient to
    // read; one from the frame was translated above and has a different id.
    if (id == message.id) foreign.data = message.window;
    return sendMessage(foreign) ? std::optional<Answer>(0) : std::nullopt;
}

std::optional<Answer> systemCommand(const Message& message) {
    switch (message.systemCommand()) {
    case SystemCommand::Size:
    case SystemCommand::Move:
    case SystemCommand::Minimize:
    case SystemCommand::Maximize:
    case SystemCommand::Restore: {
        // The default procedure returns when the moving or sizing is over, so the flag covers the
        // PositionChanging messages sent in between.
        const ScopedValue placing(state.userIsPlacing, true);
        return defaultWindowProc(message);
    }
    case SystemCommand::KeyMenu: return sendMessage(message.to(wndMainWindow()));
    default: return std::nullopt;
    }
}

}  // namespace

Window wndForeignMouseClient(const Message& foreign) {
    const auto* source = std::any_cast<Window>(&foreign.data);
    return source ? *source : Window();
}

void resetChildWindows() { state = {}; }

// Help comes first, then the active child's claim on the mouse. An empty result means that the
// window's own procedure goes on with the message, as it also does after the cases that end in
// `break`.
std::optional<Answer> wndChildMessage(const Message& message) {
    if (const std::optional<Answer> answer = helpHandleMessage(message)) return answer;
    if (kMouseMessages.contains(message.id) || kNcMouseMessages.contains(message.id))
        return tellActiveChildOfMouse(message);
    switch (message.id) {
    case Msg::MouseActivate: return raw(wndMouseActivateResult(message.window));
    case Msg::NcHitTest: return hitTest(message);
    case Msg::SysCommand: return systemCommand(message);
    case Msg::SysKeyDown:
    case Msg::SysKeyUp:
    case Msg::SysChar:
    case Msg::SysDeadChar: return sendMessage(message.to(wndMainWindow()));
    case Msg::ChildActivate: wndActivateChild(message.window); break;
    case Msg::PositionChanging:
        // Positions set by the program are left as they are.
        if (state.userIsPlacing) keepCaptionInReach(message.window, message.payload<WindowPosition>());
        break;
    case Msg::NcActivate:
        if (message.flag()) wndRestoreCapture();
        break;
    default: break;
    }
    return std::nullopt;
}

MouseActivation wndMouseActivateResult(Window window) {
    switch (askWindowsAbove(window, std::nullopt)) {
    case WindowUse::Refused: return MouseActivation::NoActivateAndEat;
    case WindowUse::WithoutActivation: return MouseActivation::NoActivate;
    // Activation brings the window to the front here; the two refusals leave the order alone.
    default: wndBringToFront(window); return MouseActivation::Activate;
    }
}

Window wndTopChild() {
    for (Window child : childWindows(wndMainWindow())) {
        if (child != wndToolbar()) return child;
    }
    return {};
}

Window wndBottomChild() {
    const std::vector<Window> children = childWindows(wndMainWindow());
    return children.empty() ? Window() : children.back();
}

void wndBringToFront(Window window) {
    if (!parentWindow(window) || parentWindow(window) != wndMainWindow()) {
        bringWindowToTop(window);
    } else if (const Window toolbar = wndToolbar()) {
        // The toolbar goes to the top first and the window directly behind it, so that no child
        // covers the toolbar.
        setWindowPosition(toolbar, {.stacking = Stacking::top()});
        setWindowPosition(window, {.stacking = Stacking::behind(toolbar), .activate = true});
    }
    enableWindow(window, true);
}

void wndRegisterAndRaise(Window window, WindowType type, uint32_t id) {
    wndRegister(window, type, id);
    wndBringToFront(window);
}

void wndPlaceAfter(Window window, Window behind) {
    if (!behind) return wndBringToFront(window);
    setWindowPosition(window, {.stacking = Stacking::behind(behind)});
}

void wndEnableWindowsBelow(Window window, Window except, bool enable) {
    for (Window below = siblingBelow(window); below; below = siblingBelow(below)) {
        if (below != except) enableWindow(below, enable);
    }
}

// The recorded window may have been destroyed by other means, so its handle is checked at each
// call.
Window wndActiveChild() { return isWindow(state.active) ? state.active : Window(); }

// The caret exists before the window hears of its activation, so its handler can already use it.
// An answer other than 0 says that the handler has placed the focus itself; a calculation gets no
// caret and takes the focus in any case.
void wndSetActive(Window window, bool active) {
    const bool isCalculation = wndTypeOf(window) == WindowType::Calculation;
    if (active && !isCalculation) createCaret(window, {1, 1});
    const bool placedFocus = sendMessage(Message::withFlag(window, kMsgChildActive, active)) != 0;
    sendMessage(Message::withFlag(window, Msg::NcActivate, active));
    // Tested after the messages, because a handler may have destroyed the window.
    if (active && isWindow(window)) {
        state.active = window;
        if (!placedFocus || isCalculation) wndSetFocus(window);
    } else if (state.active == window) {
        state.active = {};
    }
}

void wndActivateChild(Window window) {
    // The old child is told that it has lost its place before the new one gets it. A child that is
    // already active is left alone, except that a presentation or calculation is activated anew.
    if (window != state.active) {
        wndSetActive(state.active, false);
    } else if (wndTypeOf(window) != WindowType::Presentation &&
               wndTypeOf(window) != WindowType::Calculation) {
        return;
    }
    wndSetActive(window, true);
}

void wndSetFocus(Window window) {
    setFocusWindow(window);
    windowHooks().dropSpriteFocus();
}

void wndDestroy(Window window) {
    // An empty handle would equal an empty `active`, hence the first test.
    const bool wasActive = window && window == state.active;
    // The window must still exist to receive the news, so this comes before it is unregistered and
    // destroyed.
    if (wasActive) wndSetActive(window, false);
    wndUnregister(window);
    destroyWindow(window);
    if (!wasActive) return;
    for (Window child : childWindows(wndMainWindow())) {
        // A hidden window would take the keyboard where the author cannot see it.
        if (child != wndToolbar() && windowStyle(child).has(WindowStyle::Visible))
            return wndActivateChild(child);
    }
}

void wndSetCapture(Window window) {
    setMouseCapture(window);
    state.capture = window;
}

void wndReleaseCapture() {
    // Forgotten first, so that a later NcActivate does not take the mouse back.
    state.capture = {};
    releaseMouseCapture();
}

void wndRestoreCapture() {
    if (state.capture) setMouseCapture(state.capture);
}

bool wndKeyDownPending(Window window) { return peekMessage({window, Msg::KeyDown}).has_value(); }

}  // namespace loom
