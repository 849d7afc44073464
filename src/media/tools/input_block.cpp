#include "media/tools/input_block.h"

#include "media/host.h"
#include "media/toolink/tool_link.h"
#include "platform/controls/dialog.h"
#include "platform/windows/focus.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "platform/windows/window.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

struct {
    bool blocked = false;
    Window inputWindow;
} state;

/// The remembered window, while it is there.
Window inputWindow() {
    if (state.inputWindow && !isWindow(state.inputWindow)) state.inputWindow = {};
    return state.inputWindow;
}

/// The dialog that holds the window, or none.
Window dialogOf(Window window) {
    for (; window; window = parentWindow(window)) {
        if (isDialog(window)) return window;
    }
    return {};
}

/// Input passes to the remembered window and to pop-ups of their own (menus and drop-down lists) that
/// lie outside the main window. The mouse reaches every dialog; keys reach only the alerts and dialogs
/// that wait for an answer, since the tool may be changing what an open editor shows. The floating
/// palettes, which lie outside the main window too, are the program's like the main window.
bool admits(const Message& message) {
    const Window input = inputWindow();
    const Window window = message.window;
    if (input && (window == input || isChildWindow(input, window))) return true;
    const Window top = topLevelWindow(window);
    if (top != wndMainWindow() && !windowStyle(top).has(WindowStyle::ToolWindow)) return true;
    const Window dialog = dialogOf(window);
    if (kKeyMessages.contains(message.id)) return dialog && isModalDialog(dialog);
    return bool(dialog);
}

bool isButtonPress(Msg id) {
    switch (id) {
    case Msg::LeftDown:
    case Msg::RightDown:
    case Msg::MiddleDown:
    case Msg::NcLeftDown:
    case Msg::NcRightDown:
    case Msg::NcMiddleDown: return true;
    default: return false;
    }
}

/// Whether a visible window stacked above the main window holds the point.
bool coveredAbove(Window main, Point onScreen) {
    for (const Window window : topLevelWindows()) {
        if (window == main) return false;
        if (isWindowVisible(window) && windowRect(window).contains(onScreen)) return true;
    }
    return false;
}

}  // namespace

void wizBeepAndRaise(const Message& refused) {
    const Window main = wndMainWindow();
    if (!main || !isButtonPress(refused.id) || topLevelWindow(refused.window) != main) return;
    if (!windowRect(main).contains(refused.screenPoint) || coveredAbove(main, refused.screenPoint)) return;
    systemBeep();
    // As the desktop activates the program, the tool is asked in front of it again.
    bringWindowToTop(main);
}

void toolBlockInput() {
    if (state.blocked) return;
    state.blocked = true;
    setInputGate(admits, wizBeepAndRaise);
    toolLinkHooks().inputOwnerChanged();
}

void toolUnblockInput() {
    if (!state.blocked) return;
    state.blocked = false;
    state.inputWindow = {};
    setInputGate({});
    toolLinkHooks().inputOwnerChanged();
}

bool toolInputBlocked() { return state.blocked; }

bool wizInputWindowOpen() { return inputWindow() || isFileChooserOpen(); }

void wizToolToFront(Window window) {
    // A program that serves another leaves its windows where its target put them.
    if (!state.blocked || wizIsClient() || !isWindow(window)) return;
    state.inputWindow = window;
    // It would open behind the tool's windows, where the author does not see it: a dialog inside the main
    // window brings that to the front too.
    setActiveWindow(window);
    bringWindowToTop(window);
}

void wizToolToFront(FileChooser& chooser) {
    if (!state.blocked || wizIsClient()) return;
    chooser.bringToFront();
}

}  // namespace loom
