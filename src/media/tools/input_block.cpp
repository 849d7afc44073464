#include "media/tools/input_block.h"

#include "media/host.h"
#include "platform/controls/dialog.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

struct {
    bool blocked = false;
    Window inputWindow;
} state;

bool inDialog(Window window) {
    for (; window; window = parentWindow(window)) {
        if (isDialog(window)) return true;
    }
    return false;
}

/// Input passes to the remembered window, to dialogs and alerts, and to pop-ups of their own (menus and
/// drop-down lists) that lie outside the main window.
bool admits(const Message& message) {
    if (state.inputWindow && !isWindow(state.inputWindow)) state.inputWindow = {};
    const Window window = message.window;
    if (state.inputWindow && (window == state.inputWindow || isChildWindow(state.inputWindow, window)))
        return true;
    return inDialog(window) || topLevelWindow(window) != wndMainWindow();
}

}  // namespace

void toolBlockInput() {
    if (state.blocked) return;
    state.blocked = true;
    setInputGate(admits);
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

void wizToolToFront(Window window) {
    if (state.blocked && isWindow(window)) state.inputWindow = window;
}

}  // namespace loom
