#pragma once

// The message queue. Posted messages come first, then input, then `Quit`, `Paint` and `Timer`. Every
// function that looks at the queue takes in new input and presents what was drawn, but dispatches no
// queued message; only the look right after a note from another thread leaves that to the next one. What the
// desktop does to a top-level window (activating, moving or closing it) is queued as well.

#include <functional>
#include <optional>

#include "platform/windows/message.h"

namespace loom {

struct MessageFilter {
    /// This window and its descendants; every message when none.
    Window window;
    MessageRange range;
    /// Of posted messages and input, only those that it takes; `Quit`, `Paint` and `Timer` pass no filter
    /// that has it.
    std::function<bool(const Message&)> matches = {};
};

/// Sleeps until a message waits and takes it. `Msg::Quit` passes every filter; a nested loop that takes
/// it should post it again and end.
Message getMessage(const MessageFilter& filter = {});
/// The next message, which stays in the queue.
std::optional<Message> peekMessage(const MessageFilter& filter = {});
/// Takes the next message, without waiting. Leaves `Msg::Quit` in the queue when the filter has a range.
std::optional<Message> takeMessage(const MessageFilter& filter = {});
/// Takes all matching posted and input messages; returns whether there were any.
bool discardMessages(const MessageFilter& filter);
/// Sleeps until a message waits, at most `timeoutMs` when that is given. Returns whether one does.
bool waitMessage(std::optional<int> timeoutMs = std::nullopt, const MessageFilter& filter = {});
/// For a loop that waits on another program in slices of the program's clock. On an injected clock, where
/// a slice passes at once, it first sleeps for real until something comes in, at most `milliseconds`, so
/// that the other program gets the time to answer and the loop does not spin; otherwise it does nothing.
void waitForAnotherProgram(int milliseconds);

/// For a key-down message that types something, queues the character message ahead of all others.
bool translateMessage(const Message& message);
Answer dispatchMessage(const Message& message);
/// Translates and dispatches messages until none waits but `Msg::Quit`.
void dispatchPendingMessages();

void postQuitMessage(int exitStatus);
/// Whether a quit waits to be taken, for a nested loop of Qt's own that has no queue to take it from.
bool isQuitPosted();
/// Queues an action, which runs when the message is dispatched; not when `window` is given and has gone.
void postCall(Window window, std::function<void()> action);
/// The same from any thread, for no window: it wakes a program that sleeps for messages.
void postCallFromAnyThread(std::function<void()> action);
/// Whether the caller runs on the program's own thread, the one that takes messages.
bool isProgramThread();
/// The same for a note that only records something for the program's idle time, such as that a movie has
/// a new frame, and does nothing of Qt's: the look at the queue that follows it takes in no new input, since
/// the turn of Qt's that brought the note has just taken it in.
void postNoteFromAnyThread(std::function<void()> note);

/// Shows what was drawn and takes in new input, for code that animates without looking at the queue.
void presentWindows();
/// Presents, then sleeps for that long on the program's clock while input goes on being queued.
void sleepPresenting(int milliseconds);

/// Starts or restarts a timer, which makes a `Msg::Timer` whenever it is due and nothing else waits. With
/// a callback, dispatching that message calls it in place of the window procedure.
void setWindowTimer(Window window, int timerId, int intervalMs, std::function<void()> callback = {});
bool killWindowTimer(Window window, int timerId);

/// While another program owns the input: input for a window that `admits` refuses is dropped when it is
/// taken, and `refused` sees it go. Empty lets all input pass again.
void setInputGate(std::function<bool(const Message&)> admits,
                  std::function<void(const Message&)> refused = {});

// Hooks. The one installed last is called first.

enum class MessageHookKind {
    Taken,   ///< sees every message that is taken from the queue, and may change it
    Filter,  ///< sees the messages of dialog, menu and tracking loops; true swallows the message
};
using MessageHook = Handle<struct MessageHookTag>;

MessageHook installMessageHook(MessageHookKind kind, std::function<bool(Message&)> hook);
void removeMessageHook(MessageHook hook);
/// For such loops: whether a `Filter` hook swallowed the message.
bool callMessageFilter(Message& message);

}  // namespace loom
