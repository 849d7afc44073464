// What a message goes through between the queue and its window: the time-out clock of a running piece, dead
// keys, keypad shortcuts, accelerators and the keys of modeless dialogs.
#pragma once

#include <functional>

#include "platform/windows/message.h"

namespace loom {

/// For every loop that takes messages on behalf of the whole program.
void loopDispatchMessage(const Message& message);

enum class PumpResult { Empty, Dispatched, CommandWaiting };
/// For system functions that wait: dispatches one message, but leaves a command and the request to quit in
/// the queue, so that neither runs inside the function.
PumpResult pumpOneMessage();

/// Whether a dead key waits for its letter. The presentation and the toolbox ignore keys meanwhile.
bool keyDeadCharPending();

struct LoopHooks {
    // The shell.
    /// Does all that `loopDispatchMessage` promises; without it a message is only translated and dispatched.
    std::function<void(const Message&)> dispatch;
    std::function<bool()> deadCharPending = [] { return false; };

    // The presentation engine.
    /// Around each message: the inactivity time-out, which `isInput` restarts.
    std::function<void(bool isInput)> beforeMessage = [](bool) {};
    std::function<void()> afterMessage = [] {};
    /// Whether a key-down in the presentation window belongs to the running piece (one of its hot keys, or
    /// Ctrl+Q) rather than to the accelerators.
    std::function<bool(const Message&)> pieceWantsKey = [](const Message&) { return false; };
    /// A character that follows a dead key, on its way to the presentation window.
    std::function<void(const Message&)> composedCharacter = [](const Message&) {};
    /// Runs the piece, slice by slice, for as long as no message waits and there is something to do.
    std::function<void()> runWhileIdle = [] {};
    std::function<void()> mainWindowMoved = [] {};
    /// Alt has gone to the menu bar, so the piece will not see it released.
    std::function<void()> menuKeyTaken = [] {};
    std::function<void()> displayChanged = [] {};

    // The Control Panel.
    /// After a command, and when a window or a file has come or gone.
    std::function<void()> requestPanelRefresh = [] {};
    std::function<void()> refreshPanelWhenIdle = [] {};
};

/// Each folder fills in its own at start-up; the shell resets them at the end.
LoopHooks& loopHooks();

}  // namespace loom
