// Giving Qt its turn, sleeping, and the border that exceptions do not cross.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <exception>

#include "platform/base/scope.h"
#include "platform/qt/input_queue.h"
#include "platform/qt/window_state.h"
#include "platform/system/clock.h"

namespace loom {
namespace {

constexpr int kPollsUntilIdle = 100;
constexpr int kBriefSleepMs = 5;

struct PumpState {
    bool insideQt = false;
    bool calledFromQt = false;
    std::exception_ptr kept;
    std::function<bool(IdleKind)> idleHandler;
    int emptyPolls = 0;
    /// Ends a sleep at the next timer's time. It stays set from one sleep to the next for as long as they
    /// wait for the same time, as those between a movie's frames do: a timer set up for each sleep cost
    /// about as much as the sleep itself.
    QPointer<QTimer> alarm;
    uint64_t alarmDue = 0;
} state;

enum class Entry {
    Call,  ///< a call of Qt's that returns at once
    Turn,  ///< Qt's turn, in which it paints what waits
};

void enterQt(const std::function<void()>& action, Entry entry = Entry::Call) {
    const bool outermost = !state.insideQt && !state.calledFromQt;
    if (outermost) deleteRetiredWidgets();
    {
        const ScopedValue inside(state.insideQt, true);
        // Where the platform can show them itself, Qt's paint of them is spared.
        showWaitingLatePixels(outermost && entry == Entry::Turn);
        action();
    }
    rethrowFromQt();
}

void processQtEvents(QEventLoop::ProcessEventsFlags flags) {
    const bool outermost = !state.insideQt && !state.calledFromQt;
    // Qt leaves deferred deletes to an event loop of its own, which never runs here. They are sent once
    // Qt's other posted events are, since sending them while others wait has Qt wake itself once more;
    // before a sleep as well, so that nothing deleted stays on the screen while the program waits.
    const auto sendDeferredDeletes = [&] {
        if (outermost) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto turn = [&] {
        if (flags.testFlag(QEventLoop::WaitForMoreEvents)) sendDeferredDeletes();
        QCoreApplication::processEvents(flags);
        sendDeferredDeletes();
    };
    enterQt(turn, Entry::Turn);
}

/// Has the alarm go off in that long, or never. One left set for a time that no longer matters only wakes
/// the program once more.
void setAlarm(std::optional<int> timeoutMs) {
    if (!timeoutMs) {
        if (state.alarm) state.alarm->stop();
        return;
    }
    const uint64_t due = tickCount64() + uint64_t(std::max(*timeoutMs, 0));
    if (state.alarm && state.alarm->isActive() && state.alarmDue == due) return;
    if (!state.alarm) {
        // It goes with the application.
        state.alarm = new QTimer(QCoreApplication::instance());
        state.alarm->setTimerType(Qt::PreciseTimer);
        state.alarm->setSingleShot(true);
    }
    state.alarm->start(std::max(*timeoutMs, 0));
    state.alarmDue = due;
}

/// True when Qt had its turn, up to what woke it.
bool sleepInQt(std::optional<int> timeoutMs) {
    if (timeoutMs && clockIsInjected()) {
        clockSleep(*timeoutMs);
        return false;
    }
    setAlarm(timeoutMs);
    processQtEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

}  // namespace

void pumpQt() {
    // A question from a handler that Qt called, perhaps while it paints, must not set Qt off again.
    if (qApp && !state.calledFromQt) processQtEvents(QEventLoop::AllEvents);
}

bool waitForQt(std::optional<int> timeoutMs, IdleKind kind) {
    state.emptyPolls = 0;
    if (const auto handler = state.idleHandler) {
        if (handler(kind)) return false;
        timeoutMs = std::min(timeoutMs.value_or(kBriefSleepMs), kBriefSleepMs);
    }
    return sleepInQt(timeoutMs);
}

bool waitSleepsInQt(std::optional<int> timeoutMs) {
    return !state.idleHandler && !(timeoutMs && clockIsInjected());
}

void waitForQtEvent(int timeoutMs) {
    QTimer alarm;
    alarm.setTimerType(Qt::PreciseTimer);
    alarm.start(std::max(timeoutMs, 0));
    processQtEvents(QEventLoop::WaitForMoreEvents);
}

void notePoll(bool found) {
    if (found || !state.idleHandler) {
        state.emptyPolls = 0;
    } else if (++state.emptyPolls >= kPollsUntilIdle) {
        waitForQt(std::nullopt, IdleKind::Polling);
    }
}

void setIdleHandler(std::function<bool(IdleKind)> handler) { state.idleHandler = std::move(handler); }

void presentWindows() { pumpQt(); }

void sleepPresenting(int milliseconds) {
    const uint64_t end = tickCount64() + std::max(milliseconds, 0);
    pumpQt();
    for (uint64_t now = tickCount64(); now < end; now = tickCount64()) sleepInQt(int(end - now));
}

void sendToQt(QObject* receiver, QEvent& event) {
    const QPointer<QObject> alive = receiver;
    enterQt([&] {
        if (alive) QCoreApplication::sendEvent(alive, &event);
    });
}

void callFromQt(const std::function<void()>& action) noexcept {
    const ScopedValue called(state.calledFromQt, true);
    try {
        action();
    } catch (...) {
        if (!state.kept) state.kept = std::current_exception();
    }
}

void rethrowFromQt() {
    if (state.kept) std::rethrow_exception(std::exchange(state.kept, nullptr));
}

}  // namespace loom
