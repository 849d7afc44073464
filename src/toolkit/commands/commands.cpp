/*
 * Passes commands to the one executor that the shell installs, either at once or through the main
 * window's message queue.
 */
#include "toolkit/commands/commands.h"

#include "core/alerts/alerts.h"
#include "platform/windows/message_queue.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

struct CommandState {
    std::function<bool(Command)> executor;
    bool runStarting = false;
} state;

}  // namespace

// The first test matters because calling an empty std::function throws.
bool cmdExecute(Command command) { return state.executor && state.executor(command); }

void cmdPost(Command command) { postMessage(Message::command(wndMainWindow(), raw(command))); }

void tellNotAvailable(std::string_view what) { alertShow(Alert::NotAvailable, what); }

bool cmdRunStarting() { return state.runStarting; }
void cmdSetRunStarting(bool starting) { state.runStarting = starting; }

// Replaces the whole state, so `runStarting` falls back to false as well.
void cmdSetExecutor(std::function<bool(Command)> executor) { state = {std::move(executor)}; }

}  // namespace loom
