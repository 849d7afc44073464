/*
 * Keeps the handles of the active window, the keyboard focus and the mouse capture, and tells the
 * windows concerned by sent messages when one changes. Setting the focus first activates the
 * top-level window, and activation in turn pulls the focus into that window if it lies elsewhere.
 * The handlers of those messages may start changes of their own, so a new value is stored before
 * anything is sent, and a change of activation or focus stops once its value no longer stands.
 */
#include "platform/windows/focus.h"

#include "platform/qt/input_queue.h"
#include "platform/qt/window_state.h"

namespace loom {
namespace {

// These handles may outlive their windows, so outside readers get them through `ifAlive`.
struct FocusState {
    bool applicationActive = false;
    Window active;
    Window focus;
    Window capture;
} state;

Window ifAlive(Window window) { return isWindow(window) ? window : Window(); }

// Only a real change is announced: activating a second window while the program is active sends
// nothing.
void announceApplication(bool active) {
    if (std::exchange(state.applicationActive, active) == active) return;
    for (Window window : topLevelWindows()) sendMessage(Message::withFlag(window, Msg::ActivateApp, active));
}

void announceActivation(Window window, bool active, Window other) {
    sendMessage(Message::withFlag(window, Msg::NcActivate, active, other));
    sendMessage(Message::withFlag(window, Msg::Activate, active, other));
}

// The new focus is stored before `KillFocus` goes out, so the loser's handler already sees it in
// `focusWindow()`.
void moveFocus(Window window) {
    const Window previous = focusWindow();
    if (previous == window) return;
    state.focus = window;
    sendMessage(Message::withWindow(previous, Msg::KillFocus, window));
    if (state.focus != window) return;  // The loser has passed the focus on.
    syncFocus();
    sendMessage(Message::withWindow(window, Msg::SetFocus, previous));
}

/// Makes a top-level window, or none, the active one. A handler that activates another window wins.
void activate(Window window) {
    const Window previous = activeWindow();
    if (previous == window) return;
    state.active = window;
    announceActivation(previous, false, window);
    if (state.active != window) return;

    if (const WindowRef activated = findWindow(window)) {
        // The walk starts at the window itself, so it and its whole chain of owners remember it.
        for (WindowRef owner = activated; owner; owner = findWindow(owner->owner))
            owner->lastActivePopup = window;
        restack(*activated, Stacking::top());
        syncDesktopActivation();
        announceApplication(true);
        if (state.active == window) announceActivation(window, true, previous);
    }
    // A focus already inside the window stays where it is. The handlers above may have destroyed
    // the window, hence `ifAlive`.
    if (state.active == window && topLevelWindow(state.focus) != window) moveFocus(ifAlive(window));
}

// An owner that can take input comes first, then the first usable window that is no palette. A
// visible but disabled owner is the last resort before none.
Window successorOf(const WindowState& leaving) {
    if (isWindowVisible(leaving.owner) && isWindowEnabled(leaving.owner)) return leaving.owner;
    for (Window other : topLevelWindows()) {
        const bool isPalette = windowStyle(other).has(WindowStyle::ToolWindow);
        if (isWindowVisible(other) && isWindowEnabled(other) && !isPalette) return other;
    }
    return isWindowVisible(leaving.owner) ? leaving.owner : Window();
}

// One disabled or dying ancestor is enough to refuse; the null window is refused too.
bool acceptsFocus(Window handle) {
    const WindowRef window = findWindow(handle);
    if (!window || window->destroying || window->has(WindowStyle::Disabled)) return false;
    return !window->parent || acceptsFocus(window->parent);
}

}  // namespace

Window activeWindow() { return ifAlive(state.active); }
Window focusWindow() { return ifAlive(state.focus); }
Window captureWindow() { return ifAlive(state.capture); }

Window setActiveWindow(Window window) {
    const Window previous = activeWindow();
    const WindowRef topLevel = findWindow(topLevelWindow(window));
    if (topLevel && !topLevel->destroying) activate(topLevel->handle);
    return previous;
}

bool isCaptionActive(Window handle) {
    const WindowRef window = findWindow(handle);
    return window && window->captionActive;
}

Window setFocusWindow(Window window) {
    const Window previous = focusWindow();
    if (window && !acceptsFocus(window)) return previous;
    if (window) setActiveWindow(window);
    // Asked again because activation ran handlers, which may have disabled this window or
    // activated another.
    if (!window || (acceptsFocus(window) && topLevelWindow(window) == state.active)) moveFocus(window);
    return previous;
}

Window setMouseCapture(Window window) {
    const Window previous = captureWindow();
    if (window && !isWindow(window)) return previous;
    state.capture = window;
    if (previous != window) sendMessage(Message::withWindow(previous, Msg::CaptureChanged, window));
    return previous;
}

void releaseMouseCapture() { setMouseCapture({}); }

void withdrawInput(const WindowRef& window) {
    // A hidden window may hold the capture on purpose.
    if (window->destroying && isSameOrChild(window->handle, state.capture)) releaseMouseCapture();
    // Activation goes first, as it usually moves the focus too. What is left below is mainly a
    // child that goes while its top-level window stays active.
    if (state.active == window->handle) activate(successorOf(*window));
    if (isSameOrChild(window->handle, state.focus)) {
        moveFocus(acceptsFocus(window->parent) ? window->parent : Window());
    }
}

void deactivateApplication() {
    releaseAllKeys();
    sendMessage(captureWindow(), Msg::CancelMode);
    activate({});
    // A handler may have activated a window again meanwhile, and then the program has not left.
    if (!state.active) announceApplication(false);
}

void endFocus() { state = {}; }

}  // namespace loom
