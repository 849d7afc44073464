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
    /// Does all that `loopDispatchMessage` promises; without it a message is only translated and dispatched.
    std::function<void(const Message&)> dispatch;
    std::function<bool()> deadCharPending = [] { return false; };
};

/// The shell sets them.
LoopHooks& loopHooks();

}  // namespace loom
