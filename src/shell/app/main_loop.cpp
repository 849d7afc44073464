/*
 * Runs the message loop: each turn does the idle work, waits for one message and passes it through
 * the help filter and the keyboard filter before dispatching it. loopInit also gives
 * filterAndDispatch to the toolkit's loop hooks, where it stays until loopTerm clears them.
 */
#include "shell/app/main_loop.h"

#include "dialogs/control_panel/control_panel.h"
#include "engine/input/time_out.h"
#include "engine/run/idle_loop.h"
#include "platform/windows/message_queue.h"
#include "shell/app/keyboard_filter.h"
#include "shell/app/main_window.h"
#include "toolkit/commands/message_loop.h"
#include "toolkit/controls/progress.h"
#include "toolkit/help/context_help.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/child_windows.h"

namespace loom {
namespace {

struct LoopState {
    Window lastTopChild;
} state;

bool isInput(Msg id) {
    return id == Msg::MouseActivate || id == Msg::ImeComposition || kNcMouseMessages.contains(id) ||
           kKeyMessages.contains(id) || kMouseMessages.contains(id);
}

void filterAndDispatch(const Message& message) {
    if (isInput(message.id)) exTimeOutNoteInput();
    // A message that help takes ends here, without reaching exTimeOutClockStart.
    if (helpModalFilter(message)) return;
    if (keyboardFilter(message)) dispatchMessage(message);
    exTimeOutClockStart();
}

void useIdleTime() {
    exIdleLoop();
    // The exchange compares and remembers in one go, so the toolbar is marked once for each change
    // of top window, not at every turn.
    if (const Window top = wndTopChild(); std::exchange(state.lastTopChild, top) != top) tbarSetDirty();
    tbarIdleUpdate();
    mainWindowUpdateTitle();
    controlPanelIdleUpdate();
    // A plug-in that returned with its progress dialog open and without Stop would keep the author from
    // every window, saving among them.
    thermOfferUnheardStop();
}

}  // namespace

void loopInit() {
    state = {};
    keyboardFilterInit();
    loopHooks() = {.dispatch = filterAndDispatch, .deadCharPending = keyboardHasDeadChar};
}

void loopTerm() { loopHooks() = {}; }

int runMainLoop() {
    for (;;) {
        useIdleTime();
        const Message message = getMessage();
        if (message.id == Msg::Quit) return message.number();
        filterAndDispatch(message);
    }
}

}  // namespace loom
