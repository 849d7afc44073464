#include "platform/windows/message_queue.h"

#include <QCoreApplication>
#include <QThread>
#include <deque>

#include "platform/qt/input_queue.h"
#include "platform/qt/window_state.h"
#include "platform/system/clock.h"

namespace loom {
namespace {

struct MessageQueue {
    std::deque<Message> posted;
    std::optional<int> exitStatus;
    char32_t waitingAccent = 0;
    /// The message taken last is a note, taken right after Qt's turn: until the next look, nothing but the
    /// note has run since that turn.
    bool noteAfterTurn = false;
} queue;

/// What a note from another thread carries: a call that only records something for the program's idle
/// time, and does nothing of Qt's.
struct Note {
    std::function<void()> action;
};

enum class Look { Peek, Take };
enum class QuitRule { Pass, Leave };

Message stamped(Message message) {
    message.time = tickCount();
    message.screenPoint = livePointer();
    return message;
}

std::optional<Message> nextPostedOrInput(const MessageFilter& filter, Look look) {
    std::erase_if(queue.posted,
                  [](const Message& message) { return message.window && !isWindow(message.window); });
    const auto found = std::ranges::find_if(queue.posted, [&](const Message& message) {
        return filter.range.contains(message.id) && passesFilter(filter, message.window) &&
               (!filter.matches || filter.matches(message));
    });
    if (found == queue.posted.end()) return nextInputMessage(filter, look == Look::Take);
    if (look == Look::Peek) return *found;
    Message message = std::move(*found);
    queue.posted.erase(found);
    return message;
}

std::optional<Message> nextMadeMessage(const MessageFilter& filter, Look look, QuitRule quit) {
    if (filter.matches) return std::nullopt;
    if (queue.exitStatus && quit == QuitRule::Pass) {
        const Message message{.id = Msg::Quit, .first = *queue.exitStatus};
        if (look == Look::Take) queue.exitStatus.reset();
        return message;
    }
    if (filter.range.contains(Msg::Paint)) {
        const Window invalid = nextInvalidWindow([&](Window window) { return passesFilter(filter, window); });
        if (invalid) return Message{invalid, Msg::Paint};
    }
    return nextTimerMessage(filter, look == Look::Take);
}

/// `pumped` when Qt has just had its turn, with nothing run since but a note.
std::optional<Message> nextMessage(const MessageFilter& filter, Look look, QuitRule quit,
                                   bool pumped = false) {
    queue.noteAfterTurn = false;
    if (!pumped) pumpQt();
    std::optional<Message> message = nextPostedOrInput(filter, look);
    if (!message && (message = nextMadeMessage(filter, look, quit))) message = stamped(*message);
    if (message && look == Look::Take) {
        notePoll(true);
        callTakenHooks(*message);
        queue.noteAfterTurn = pumped && message->id == Msg::Call && std::any_cast<Note>(&message->data);
    }
    return message;
}

std::optional<Message> pollMessage(const MessageFilter& filter, Look look) {
    const bool hasRange =
        filter.range.first != MessageRange().first || filter.range.last != MessageRange().last;
    const bool quitPasses = !hasRange || filter.range.contains(Msg::Quit);
    // Right after a note, the look that asks whether anything else waits gives Qt no turn of its own: Qt has
    // just had one, the note did nothing of Qt's, and Qt has its turn again before the program sleeps. A
    // movie's frame so costs one turn of Qt's loop, not two.
    const bool turned = queue.noteAfterTurn && look == Look::Peek;
    std::optional<Message> message =
        nextMessage(filter, look, quitPasses ? QuitRule::Pass : QuitRule::Leave, turned);
    if (!message || look == Look::Peek) notePoll(false);
    return message;
}

std::u32string charactersTyped(const KeyDetails& details) {
    const char32_t accent = std::exchange(queue.waitingAccent, 0);
    if (accent == 0 || details.unicode < ' ') return {details.unicode};
    if (const char32_t composed = composeAccent(accent, details.unicode)) return {composed};
    return {accent, details.unicode};
}

}  // namespace

bool passesFilter(const MessageFilter& filter, Window window) {
    return !filter.window || isSameOrChild(filter.window, window);
}

bool postMessage(Message message) {
    if (message.window && !isWindow(message.window)) return false;
    queue.posted.push_back(stamped(std::move(message)));
    return true;
}

void postQuitMessage(int exitStatus) { queue.exitStatus = exitStatus; }

bool isQuitPosted() { return queue.exitStatus.has_value(); }

void postCall(Window window, std::function<void()> action) {
    postMessage({.window = window, .id = Msg::Call, .data = std::move(action)});
}

namespace {

void postFromAnyThread(Message message) {
    // Qt's queued calls are the one way into its event loop that other threads may take; the call then
    // joins the queue on the program's thread.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    QMetaObject::invokeMethod(
        application, [message = std::move(message)]() mutable { postMessage(std::move(message)); },
        Qt::QueuedConnection);
}

}  // namespace

void postCallFromAnyThread(std::function<void()> action) {
    postFromAnyThread({.id = Msg::Call, .data = std::move(action)});
}

bool isProgramThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

void postNoteFromAnyThread(std::function<void()> note) {
    postFromAnyThread({.id = Msg::Call, .data = Note{std::move(note)}});
}

Message getMessage(const MessageFilter& filter) {
    // A sleep that Qt ended has just pumped: what woke it is in the queue, as a movie's frame is, without
    // another turn of Qt's loop. Nor does a turn of Qt's come before a sleep when nothing of the program's
    // own waits: the sleep takes whatever Qt has waiting, as the turn would, and sleeps only when there is
    // none.
    bool pumped = false;
    if (!nextMessage(filter, Look::Peek, QuitRule::Pass, true)) {
        const std::optional<int> timeout = timeToNextTimer(filter);
        if (waitSleepsInQt(timeout)) pumped = waitForQt(timeout, IdleKind::Waiting);
    }
    for (;; pumped = waitForQt(timeToNextTimer(filter), IdleKind::Waiting)) {
        if (std::optional<Message> message = nextMessage(filter, Look::Take, QuitRule::Pass, pumped))
            return *message;
    }
}

std::optional<Message> peekMessage(const MessageFilter& filter) { return pollMessage(filter, Look::Peek); }
std::optional<Message> takeMessage(const MessageFilter& filter) { return pollMessage(filter, Look::Take); }

bool discardMessages(const MessageFilter& filter) {
    queue.noteAfterTurn = false;
    pumpQt();
    bool any = false;
    while (nextPostedOrInput(filter, Look::Take)) any = true;
    return any;
}

bool waitMessage(std::optional<int> timeoutMs, const MessageFilter& filter) {
    const uint64_t start = tickCount64();
    while (!nextMessage(filter, Look::Peek, QuitRule::Pass)) {
        std::optional<int> sleep = timeToNextTimer(filter);
        if (timeoutMs) {
            const int64_t left = *timeoutMs - int64_t(tickCount64() - start);
            if (left <= 0) {
                notePoll(false);
                return false;
            }
            sleep = std::min(sleep.value_or(left), int(left));
        }
        waitForQt(sleep, IdleKind::Waiting);
    }
    return true;
}

void waitForAnotherProgram(int milliseconds) {
    if (clockIsInjected() && !nextMessage({}, Look::Peek, QuitRule::Pass)) waitForQtEvent(milliseconds);
}

bool translateMessage(const Message& message) {
    KeyDetails details = message.keyDetails();
    if ((message.id != Msg::KeyDown && message.id != Msg::SysKeyDown) || details.unicode == 0) return false;
    const bool system = message.id == Msg::SysKeyDown;
    const bool waits = details.dead && queue.waitingAccent == 0;
    const Msg id = waits ? (system ? Msg::SysDeadChar : Msg::DeadChar) : (system ? Msg::SysChar : Msg::Char);

    auto place = queue.posted.begin();
    for (char32_t unicode : charactersTyped(details)) {
        details.unicode = unicode;
        details.dead = waits;
        for (char byte : fromQString(QString::fromUcs4(&unicode, 1))) {
            place = queue.posted.insert(place,
                                        stamped(Message::ofCharacter(message.window, byte, details).as(id))) +
                    1;
        }
    }
    if (waits) queue.waitingAccent = details.unicode;
    return true;
}

Answer dispatchMessage(const Message& message) {
    if (message.id == Msg::Call) {
        if (const auto* note = std::any_cast<Note>(&message.data)) {
            note->action();
        } else if (!message.window || isWindow(message.window)) {
            std::any_cast<std::function<void()>>(message.data)();
        }
    } else if (message.id == Msg::Paint) {
        if (const WindowRef window = findWindow(message.window)) sendPaint(window);
    } else if (message.id != Msg::Timer || !runTimerCallback(message)) {
        return sendMessage(message);
    }
    return 0;
}

void dispatchPendingMessages() {
    while (const std::optional<Message> message = nextMessage({}, Look::Take, QuitRule::Leave)) {
        translateMessage(*message);
        dispatchMessage(*message);
    }
}

void runQtUntil(const std::function<bool()>& done) {
    for (pumpQt(); !done(); pumpQt()) {
        std::optional<Message> message;
        for (Msg id : {Msg::Call, Msg::Paint, Msg::Timer}) {
            if (!message) message = nextMessage({.range = id}, Look::Take, QuitRule::Leave);
        }
        if (message) {
            dispatchMessage(*message);
        } else if (!done()) {
            waitForQt(timeToNextTimer({}), IdleKind::Waiting);
        }
    }
}

void endMessageQueue() { queue = {}; }

}  // namespace loom
