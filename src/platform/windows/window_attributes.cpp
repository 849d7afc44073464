/*
 * Reads and changes single attributes of a window: style, id, text, icon, enabled state, system
 * commands and objects attached by type. The text travels as messages, so the window's own
 * procedure answers for it; the other functions resolve the handle with findWindow and work on the
 * state it gives. Without a window they change nothing and answer zero, false, null or empty.
 * Changes that show in the frame are followed by a repaint or by frameChanged.
 */
#include "platform/qt/window_state.h"
#include "platform/windows/focus.h"

namespace loom {

std::string windowClassName(Window handle) {
    const WindowRef window = findWindow(handle);
    return window ? window->windowClass.name : std::string();
}

WindowStyles windowStyle(Window handle) {
    const WindowRef window = findWindow(handle);
    return window ? window->style : WindowStyles();
}

void setWindowStyle(Window handle, WindowStyles style) {
    // These bits are kept from the window, whatever the caller passes. A visible window given
    // Border and Disabled ends up with Visible and Border, and stays enabled.
    constexpr WindowStyles kKept = WindowStyle::Child | WindowStyle::Visible | WindowStyle::Disabled;
    const WindowRef window = findWindow(handle);
    if (!window) return;
    window->style = (window->style & kKept) | style.without(kKept);
    frameChanged(window);
}

int windowId(Window handle) {
    const WindowRef window = findWindow(handle);
    return window ? window->id : 0;
}

void setWindowId(Window handle, int id) {
    if (const WindowRef window = findWindow(handle)) window->id = id;
}

std::string windowText(Window window) {
    std::string text;
    // The receiver writes into the local string through the payload; if nothing answers, it stays
    // empty.
    sendMessage(Message::withPayload(window, Msg::GetText, text));
    return text;
}

void setWindowText(Window window, std::string_view text) {
    sendMessage(Message::withText(window, Msg::SetText, text));
}

void setWindowIcon(Window handle, std::string_view artName) {
    const WindowRef window = findWindow(handle);
    if (!window) return;
    window->icon = artName;
    repaintFrame(*window);
    syncDesktopTitle(*window);
}

// Answers whether the window was enabled before, so a caller can put that state back.
bool enableWindow(Window handle, bool enable) {
    const WindowRef window = findWindow(handle);
    if (!window) return false;
    const bool wasEnabled = !window->has(WindowStyle::Disabled);
    if (enable == wasEnabled) return wasEnabled;

    // Sent while the window still counts as enabled, so that a mode in progress can end before the
    // flag changes.
    if (!enable) sendMessage(handle, Msg::CancelMode);
    window->style.set(WindowStyle::Disabled, !enable);
    // Capture is given up for child windows too, but the focus is cleared just when this window
    // itself holds it.
    if (!enable && isSameOrChild(handle, captureWindow())) releaseMouseCapture();
    if (!enable && focusWindow() == handle) setFocusWindow({});
    if (window->hosted) window->hosted->setEnabled(enable);
    // Comes last: a handler finds flag, capture, focus and hosted widget already in the new state.
    sendMessage(Message::withFlag(handle, Msg::Enable, enable));
    return wasEnabled;
}

bool isWindowEnabled(Window handle) {
    const WindowRef window = findWindow(handle);
    return window && !window->has(WindowStyle::Disabled);
}

void enableSystemCommand(Window handle, SystemCommand command, bool enable) {
    const WindowRef window = findWindow(handle);
    if (!window) return;
    if (enable) {
        window->greyedCommands.erase(command);
    } else {
        window->greyedCommands.insert(command);
    }
    repaintFrame(*window);
}

bool isSystemCommandEnabled(Window handle, SystemCommand command) {
    const WindowRef window = findWindow(handle);
    // A greyed command is refused whatever the style and show state would permit. Otherwise both
    // decide: a minimized window can be moved and restored, but not sized.
    if (!window || window->greyedCommands.contains(command)) return false;
    const ShowState state = window->showState;
    switch (command) {
    case SystemCommand::Size: return window->has(WindowStyle::SizingFrame) && state == ShowState::Normal;
    case SystemCommand::Move: return state != ShowState::Maximized;
    case SystemCommand::Minimize:
        return window->has(WindowStyle::MinimizeBox) && state != ShowState::Minimized;
    case SystemCommand::Maximize:
        return window->has(WindowStyle::MaximizeBox) && state != ShowState::Maximized;
    case SystemCommand::Restore: return state != ShowState::Normal;
    case SystemCommand::Close: return window->has(WindowStyle::SystemMenu);
    default: return true;
    }
}

void setWindowAttachment(Window handle, std::type_index type, std::shared_ptr<void> object) {
    // The previous object dies only when the table is in order again: its destructor may look there.
    if (const WindowRef window = findWindow(handle)) window->attachments[type].swap(object);
}

// The table keeps ownership, so the pointer holds no longer than the entry. It is untyped: the
// caller must cast it to the type that it asked for.
void* windowAttachment(Window handle, std::type_index type) {
    const WindowRef window = findWindow(handle);
    if (!window) return nullptr;
    const auto found = window->attachments.find(type);
    return found == window->attachments.end() ? nullptr : found->second.get();
}

}  // namespace loom
