/*
 * Turns clicks, commands and F1 into requests for help pages. While the mode is on,
 * `helpModalFilter` takes the messages of the loops and `helpHandleMessage` those that reach a
 * window procedure. A click does not end the mode by itself: a later message does, once
 * `helpPageShown` is true. `helpModeInit` installs the hook through which F1 is noticed in modal
 * dialogs, and `helpModeTerm` removes it.
 */
#include "toolkit/help/context_help.h"

#include <map>

#include "core/alerts/alerts.h"
#include "platform/system/paths.h"
#include "platform/windows/focus.h"
#include "platform/windows/keys.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "toolkit/cursors/cursors.h"
#include "toolkit/help/help_pages.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

struct ContextHelpState {
    bool mode = false;
    MessageHook dialogHook;
    std::map<WindowType, HelpAtPoint> resolvers;
} state;

constexpr SystemCommand kAnsweredSystemCommands[] = {
    SystemCommand::Size,     SystemCommand::Move,  SystemCommand::Minimize,
    SystemCommand::Maximize, SystemCommand::Close, SystemCommand::Restore,
};

bool onMenu(const Message& message) {
    return message.hitArea() == HitArea::Menu || message.hitArea() == HitArea::SystemMenu;
}

void endMode() {
    if (!std::exchange(state.mode, false)) return;
    cursSet(CursorCode::Arrow);
}

bool primaryButtonDown() { return isKeyDownNow(VirtualKey::LeftButton); }

/// Once a page has been shown, the mode ends as soon as the button is up again.
bool endedAfterPage() {
    // While the button is held the mode stays on, so that its release still finds the filter at
    // work and is used up there.
    if (!helpPageShown() || primaryButtonDown()) return false;
    releaseMouseCapture();
    endMode();
    return true;
}

bool isInToolbar(Window window) {
    const Window toolbar = wndToolbar();
    return toolbar && (window == toolbar || isChildWindow(toolbar, window));
}

// Finds the nearest registered window, starting with the clicked one. The toolbar is tested first
// and stands for its children too, so that points are later converted to the toolbar's own
// coordinates.
std::pair<WindowType, Window> targetOf(Window window) {
    if (isInToolbar(window)) return {kToolbarHelpType, wndToolbar()};
    for (Window at = window; at; at = parentWindow(at)) {
        if (const WindowType type = wndTypeOf(at); type != WindowType::None) return {type, at};
    }
    return {WindowType::None, window};
}

void answerClick(const Message& message) {
    // Points outside the client area come in screen coordinates, the others relative to the
    // clicked window. Both are converted to the target, which may be an ancestor of that window.
    const bool nonClient = kNcMouseMessages.contains(message.id);
    const auto [type, target] = targetOf(message.window);
    const Point point = nonClient ? screenToClient(target, message.point)
                                  : screenToClient(target, clientToScreen(message.window, message.point));
    helpForControl(type, target, point);
    cursSet(CursorCode::Arrow);
}

void postHelpRequest(const Message& key) {
    // Posted, not answered on the spot, so the page is opened by `helpHandleMessage` and not from
    // inside the hook.
    postMessage(
        Message::withFlag(wndMainWindow(), kMsgHelpRequest, isKeyDown(VirtualKey::Shift), key.window));
}

bool isF1(const Message& message) { return message.id == Msg::KeyDown && message.key() == VirtualKey::F1; }

/// In the loops of modal dialogs: F1 asks the main window for help and goes on to the dialog.
bool filterDialogMessage(Message& message) {
    if (isF1(message)) postHelpRequest(message);
    return helpModalFilter(message);
}

std::optional<int> systemCommandNumber(SystemCommand command) {
    if (std::ranges::find(kAnsweredSystemCommands, command) == std::end(kAnsweredSystemCommands))
        return std::nullopt;
    // Keeps bits 4 to 11: 0xF060 gives 6, which the caller turns into help number 6006.
    return (int(command) >> 4) & 0xFF;
}

}  // namespace

void helpSetControlResolver(WindowType type, HelpAtPoint resolve) {
    state.resolvers[type] = std::move(resolve);
}

void helpModeInit() {
    // Resolvers may have been registered before this call, so they are carried over while the rest
    // of the state is reset.
    std::map<WindowType, HelpAtPoint> resolvers = std::move(state.resolvers);
    state = {.resolvers = std::move(resolvers)};
    helpSetControlResolver(kToolbarHelpType, [](Window, Point point) -> std::optional<HelpId> {
        const std::optional<Command> command = tbarCommandAt(point);
        return command ? std::optional(helpIdForCommand(*command)) : std::nullopt;
    });
    helpInit();
    state.dialogHook = installMessageHook(MessageHookKind::Filter, filterDialogMessage);
}

void helpModeTerm() {
    // The hook goes first, because clearing the state loses its handle. The resolvers are lost too
    // and must be registered again before another start.
    removeMessageHook(state.dialogHook);
    state = {};
    helpTerm();
}

void helpToggleContextMode() {
    if (!helpEnsureInit()) {
        alertShow(Alert::HelpFileMissing, pathForPeople(helpFramesetPath()));
        return;
    }
    if (state.mode) return endMode();
    state.mode = true;
    // Forgets the page of an earlier question; otherwise the first mouse move would end the new
    // mode at once.
    helpClearPageShown();
    cursSet(CursorCode::ContextHelp);
}

bool helpInContextMode() { return state.mode; }

bool helpDialogKey(const Message& message, Window dialog) {
    if (!isF1(message) || !dialog || (message.window != dialog && !isChildWindow(dialog, message.window)))
        return false;
    postHelpRequest(message);
    return true;
}

bool helpContextModeCursor() {
    if (state.mode) cursSet(CursorCode::ContextHelp);
    return state.mode;
}

bool helpModalFilter(const Message& message) {
    if (!state.mode) return false;
    switch (message.id) {
    case Msg::NcLeftDown:
    case Msg::NcLeftDoubleClick:
        // A press on a menu goes through, so that the menu can open and its command can reach
        // `helpHandleMessage`.
        if (onMenu(message)) return false;
        answerClick(message);
        return true;
    case Msg::LeftDown:
    case Msg::LeftDoubleClick: answerClick(message); return true;
    case Msg::LeftUp:
    case Msg::NcLeftUp:
        if (helpPageShown()) {
            releaseMouseCapture();
            endMode();
        }
        return true;
    case Msg::Activate:
    case Msg::CancelMode:
    case Msg::NcActivate:
    case Msg::NcMouseMove:
    case Msg::MouseMove: return endedAfterPage();
    case Msg::MouseActivate:
        if (!onMenu(message)) return true;
        if (helpPageShown()) endMode();
        // `endMode` leaves the page flag alone, so this gives the same answer as the test above
        // it.
        return helpPageShown();
    case Msg::KeyDown:
        if (message.key() != VirtualKey::Escape) return false;
        endMode();
        // Esc also marks help as not started, so the next request looks for the frameset again.
        helpTerm();
        return true;
    case Msg::CaptureChanged:
        if (!helpPageShown()) return false;
        endMode();
        return true;
    default: return false;
    }
}

std::optional<Answer> helpHandleMessage(const Message& message) {
    if (message.id == kMsgHelpRequest) {
        // Without Shift the search climbs from the control that got the key to a registered
        // window. If there is none, `helpForWindow` shows the contents.
        message.flag() ? helpForFocus() : helpForWindow(targetOf(message.otherWindow()).second);
        return 1;
    }
    if (!state.mode) return std::nullopt;
    switch (message.id) {
    // Sent, and so never seen by the filter: they end the mode alike and go on to the window.
    case Msg::Activate:
    case Msg::CancelMode:
    case Msg::NcActivate:
    case Msg::NcMouseMove:
    case Msg::MouseMove: (void)endedAfterPage(); return std::nullopt;
    case Msg::LeftUp:
    case Msg::NcLeftUp:
        if (helpPageShown()) endMode();
        return std::nullopt;
    case Msg::SetCursor: cursSet(CursorCode::ContextHelp); return 1;
    case Msg::MouseActivate:
        if (onMenu(message)) return std::nullopt;
        // The click is a question, so it must not activate the window as well.
        return raw(MouseActivation::NoActivate);
    case Msg::SysCommand:
        if (const std::optional<int> number = systemCommandNumber(message.systemCommand())) {
            // The answer 0 takes the place of the command: Close asks for a page and leaves the
            // window open.
            helpShowId(HelpId::SystemCommand + *number, false);
            endMode();
            return 0;
        }
        return std::nullopt;
    case Msg::Command:
        // A command that names a control still does its work; the others are explained and not
        // run.
        if (message.control()) return std::nullopt;
        helpForCommand(Command(message.commandId()));
        return 0;
    default: return std::nullopt;
    }
}

void helpForControl(WindowType type, Window window, Point point) {
    if (type == WindowType::None) return helpShowId(HelpId::Nothing, false);
    if (const auto resolver = state.resolvers.find(type); resolver != state.resolvers.end()) {
        if (const std::optional<HelpId> id = resolver->second(window, point)) return helpShowId(*id, false);
    }
    // Reached when the type has no resolver or its resolver found nothing at the point. A click
    // between toolbar buttons thus asks for 5000 + 14 = 5014.
    helpShowId(HelpId::Window + int(type), false);
}

bool helpForCommand(Command command) {
    helpShowId(helpIdForCommand(command), false);
    cursSet(CursorCode::Arrow);
    return true;
}

}  // namespace loom
