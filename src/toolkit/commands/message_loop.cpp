/*
 * Gives message loops one common way to dispatch, through a hook if one is set.
 */
#include "toolkit/commands/message_loop.h"

#include "platform/windows/message_queue.h"

namespace loom {

LoopHooks& loopHooks() {
    // Made at the first call, so it is ready however early the hooks are set.
    static LoopHooks hooks;
    return hooks;
}

void loopDispatchMessage(const Message& message) {
    if (loopHooks().dispatch) return loopHooks().dispatch(message);
    translateMessage(message);
    dispatchMessage(message);
}

PumpResult pumpOneMessage() {
    const std::optional<Message> next = peekMessage();
    if (!next) return PumpResult::Empty;
    // The message stays queued, so further calls give the same answer until another loop takes it.
    // Callers have to stop here too, not only at Empty.
    if (next->id == Msg::Command || next->id == Msg::SysCommand || next->id == Msg::Quit) {
        return PumpResult::CommandWaiting;
    }
    // Limited to the id just seen, so that a command arriving in between is not taken in its
    // place.
    if (const std::optional<Message> message = takeMessage({.range = next->id}))
        loopDispatchMessage(*message);
    return PumpResult::Dispatched;
}

bool keyDeadCharPending() { return loopHooks().deadCharPending(); }

}  // namespace loom
