// The timers of windows. They run on the program's clock, not on Qt's.

#include "platform/qt/input_queue.h"
#include "platform/system/clock.h"
#include "platform/windows/window.h"

namespace loom {
namespace {

/// A timer that were always due would leave the program no rest.
constexpr int kShortestIntervalMs = 10;

struct WindowTimer {
    int intervalMs = 0;
    uint64_t due = 0;
    std::function<void()> callback;
};

using TimerTable = std::map<std::pair<Window, int>, WindowTimer>;
TimerTable timers;

TimerTable::value_type* earliestTimer(const MessageFilter& filter) {
    if (!filter.range.contains(Msg::Timer)) return nullptr;
    TimerTable::value_type* earliest = nullptr;
    for (auto& entry : timers) {
        const bool earlier = !earliest || entry.second.due < earliest->second.due;
        if (earlier && passesFilter(filter, entry.first.first)) earliest = &entry;
    }
    return earliest;
}

}  // namespace

void setWindowTimer(Window window, int timerId, int intervalMs, std::function<void()> callback) {
    if (window && !isWindow(window)) return;
    intervalMs = std::max(intervalMs, kShortestIntervalMs);
    timers[{window, timerId}] = {intervalMs, tickCount64() + intervalMs, std::move(callback)};
}

bool killWindowTimer(Window window, int timerId) { return timers.erase({window, timerId}) > 0; }

void killWindowTimers(Window window) {
    std::erase_if(timers, [window](const auto& entry) { return entry.first.first == window; });
}

std::optional<Message> nextTimerMessage(const MessageFilter& filter, bool take) {
    auto* entry = earliestTimer(filter);
    const uint64_t now = tickCount64();
    if (!entry || entry->second.due > now) return std::nullopt;
    auto& [key, timer] = *entry;
    // The beat is kept, and beats that were missed are dropped.
    if (take) timer.due = now + timer.intervalMs - (now - timer.due) % timer.intervalMs;
    return Message{key.first, Msg::Timer, key.second};
}

std::optional<int> timeToNextTimer(const MessageFilter& filter) {
    const auto* entry = earliestTimer(filter);
    if (!entry) return std::nullopt;
    return int(entry->second.due - std::min(entry->second.due, tickCount64()));
}

bool runTimerCallback(const Message& message) {
    const auto found = timers.find({message.window, message.timerId()});
    if (found == timers.end() || !found->second.callback) return false;
    const std::function<void()> callback = found->second.callback;  // It may end its own timer.
    callback();
    return true;
}

}  // namespace loom
