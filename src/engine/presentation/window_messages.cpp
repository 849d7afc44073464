/*
 * Passes each message of the presentation window along a fixed chain: title editing, child
 * windows, the frame, the wheel, the input of a paused piece, and then the engine. The first stage
 * that gives an answer ends the chain, and what nobody answers goes to the default procedure.
 * Mouse points become logical once, at the head of the chain, and the later stages rely on that.
 * Mouse and key handlers of the piece are reached only while it is not paused.
 */
#include "engine/presentation/window_messages.h"

#include "engine/presentation/host.h"
#include "engine/run/module_table.h"
#include "engine/run/run.h"
#include "engine/tracking/live_expressions.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "toolkit/commands/message_loop.h"
#include "toolkit/cursors/cursors.h"
#include "toolkit/windows/child_windows.h"

namespace loom {
namespace {

constexpr Answer kHandled = 1;

/// Carried by a window from its first showing on.
struct ShownBefore {};

/// A click only ends the editing of an icon's title, and a title that is refused keeps the window open.
bool isTakenByTitleEditing(const Message& message) {
    if (message.id != Msg::Close && message.id != Msg::LeftDown) return false;
    // Read before the editing is finished, because afterwards it could no longer be told whether
    // this click ended it. A close request with an accepted title returns false here and goes on
    // to close the window.
    const bool wasEditing = presentationHooks().isEditingTitle();
    return !presentationHooks().finishTitleEditing() || (wasEditing && message.id == Msg::LeftDown);
}

void paint(Window window) {
    // The paint scope is a temporary that ends with this statement, so it is gone before the flush
    // starts.
    screenInvalidate(screenRectToLogical(PaintScope(window).rect()), ScreenLayer::Top);
    screenFlushUpdates();
}

void takeForwardedMouse(const Message& message) {
    const auto* sent = std::any_cast<ForwardedMouse>(&message.data);
    if (message.number() != kForwardedMouseCode || !sent) return;
    const ForwardedMouse mouse = *sent;
    if (!isWindow(mouse.source) || !kMouseMessages.contains(mouse.id)) return;
    sendMessage(mouse.source, kMsgMouseForwarded);
    const Point point = screenToClient(message.window, mouse.onScreen);
    // The point is in client coordinates, not logical ones: the message goes through the window
    // procedure, which converts it. Converting it here as well would do so twice.
    sendMessage(Message::mouse(message.window, mouse.id, point, mouse.keys));
}

/// Alt combinations are keys like any other for the piece; those that it leaves go on to the menus.
std::optional<Answer> offerKey(const Message& message, Msg asId) {
    if (exIsPaused() || !exPresentationActive()) return std::nullopt;
    // Holds back only the key-down; a character message still reaches the piece while a dead key
    // is pending.
    if (asId == Msg::KeyDown && keyDeadCharPending()) return std::nullopt;
    const bool used = presentationHooks().key(message.as(asId));
    // A key handler can destroy the window. The message then counts as handled even if the piece
    // left it, so that no default handling follows for a window that is gone.
    return used || !isWindow(message.window) ? std::optional(kHandled) : std::nullopt;
}

std::optional<Answer> engineMessage(const Message& message) {
    if (message.id == Msg::SetFocus || message.id == Msg::KillFocus) {
        presentationHooks().showEditCaret(message.id == Msg::SetFocus);
        return 0;
    }
    if (kMouseMessages.contains(message.id)) {
        if (exIsPaused()) return std::nullopt;
        exDispatchMouse(message);
        return isWindow(message.window) ? 0 : kHandled;
    }
    if (message.id == kMsgChildActive) {
        if (!exIsPaused()) exBroadcast(&RuntimeModule::windowActivated, message.flag());
        // Without an answer the message also goes on to the default procedure.
        return std::nullopt;
    }
    switch (message.id) {
    case Msg::Paint: paint(message.window); return 0;
    // Claims that the background is erased, so that the system does not clear it before the
    // buffers are painted, which would flicker.
    case Msg::EraseBackground: return kHandled;
    case Msg::CopyData: takeForwardedMouse(message); return 0;
    case Msg::KeyDown:
    case Msg::SysKeyDown: return offerKey(message, Msg::KeyDown);
    case Msg::KeyUp:
    case Msg::SysKeyUp: return offerKey(message, Msg::KeyUp);
    case Msg::Char:
    case Msg::ImeComposition: return offerKey(message, message.id);
    case Msg::SetCursor:
        // Over the frame or a child window the default procedure chooses the cursor.
        if (message.otherWindow() != message.window || message.hitArea() != HitArea::Client) break;
        cursShowCurrent();
        return kHandled;
    case Msg::ShowWindow:
        if (!message.flag() || windowData<ShownBefore>(message.window)) break;
        // Marks the window before the broadcast, so that the modules hear of the first showing
        // only, even if one of them shows the window again.
        attachWindowData<ShownBefore>(message.window);
        exBroadcast(&RuntimeModule::windowShown);
        break;
    default: break;
    }
    return std::nullopt;
}

}  // namespace

void exDispatchMouse(const Message& message) {
    const PresentationHooks& hooks = presentationHooks();
    switch (message.id) {
    case Msg::MouseMove:
        hooks.mouseMoved(message.point);
        return exRaiseEventIfListened(RuntimeEvent::CursorMoved);
    case Msg::LeftDown:
        hooks.mouseDown(message.point, false);
        return exRaiseEventIfListened(RuntimeEvent::MouseButton);
    case Msg::LeftUp: hooks.mouseUp(message.point); return exRaiseEventIfListened(RuntimeEvent::MouseButton);
    case Msg::LeftDoubleClick: return hooks.mouseDown(message.point, true);
    // These double clicks go to the hook alone and raise no button event, unlike the single clicks
    // in the default case.
    case Msg::RightDoubleClick:
    case Msg::MiddleDoubleClick: return hooks.otherButton(message);
    default: exRaiseEventIfListened(RuntimeEvent::MouseButton); return hooks.otherButton(message);
    }
}

Answer presentationWindowProc(const Message& received) {
    if (isTakenByTitleEditing(received)) return 0;

    const bool isMouse = kMouseMessages.contains(received.id);
    const Message message = isMouse ? received.at(screenPointToLogical(received.point)) : received;

    if (const auto answer = wndChildMessage(message)) {
        // The engine gets these keys too, although a child stage has answered; its own answer is
        // dropped and the first one stands.
        if (message.id == Msg::SysKeyDown || message.id == Msg::SysKeyUp) engineMessage(message);
        return *answer;
    }
    if (const auto answer = simWindowMessage(message)) return *answer;
    if (message.id == Msg::MouseWheel && !exIsPaused() &&
        presentationHooks().mouseWheel(screenPointToLogical(message.point), message.wheelDelta())) {
        return 0;
    }
    if (exIsPaused()) {
        if (const auto answer = presentationHooks().pausedInput(message)) return *answer;
    }
    if (const auto answer = engineMessage(message)) return *answer;
    // Gets the message as received, since the system expects client coordinates and not logical
    // ones.
    return defaultWindowProc(received);
}

}  // namespace loom
