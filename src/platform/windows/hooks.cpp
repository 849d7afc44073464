/*
 * Keeps the installed message hooks and runs those of one kind over a message, the newest first. A
 * filter hook that returns true ends the round and claims the message, while the answers of the
 * other kind are ignored.
 */
#include "platform/qt/input_queue.h"

namespace loom {
namespace {

struct InstalledHook {
    MessageHook handle;
    MessageHookKind kind;
    std::function<bool(Message&)> call;
};

struct HookState {
    std::vector<InstalledHook> hooks;  ///< the newest first
    uint32_t installed = 0;
} state;

bool callHooks(MessageHookKind kind, Message& message) {
    // Over a copy, since a hook may install and remove hooks.
    for (const InstalledHook& hook : std::vector(state.hooks)) {
        // A hook removed earlier in this round is no longer called; one installed during it waits
        // for the next message.
        if (hook.kind != kind || std::ranges::count(state.hooks, hook.handle, &InstalledHook::handle) == 0)
            continue;
        if (hook.call(message) && kind == MessageHookKind::Filter) return true;
    }
    return false;
}

}  // namespace

MessageHook installMessageHook(MessageHookKind kind, std::function<bool(Message&)> hook) {
    // Handles count up from 1 and are not reused.
    return state.hooks.insert(state.hooks.begin(), {MessageHook(++state.installed), kind, std::move(hook)})
        ->handle;
}

void removeMessageHook(MessageHook hook) {
    std::erase_if(state.hooks, [hook](const InstalledHook& installed) { return installed.handle == hook; });
}

bool callMessageFilter(Message& message) { return callHooks(MessageHookKind::Filter, message); }
void callTakenHooks(Message& message) { callHooks(MessageHookKind::Taken, message); }
void endHooks() { state.hooks.clear(); }

}  // namespace loom
