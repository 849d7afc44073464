/*
 * Keeps a table of callbacks with due times and runs the due ones when the idle loop polls.
 * Removing, visiting and polling all go through `walk`, each with a function whose `TaskResult`
 * decides whether the entry stays and whether the walk goes on. The table and the walks share the
 * entries, so one that is removed in mid-walk lives on until the walk lets go of it.
 */
#include "core/time/timer_tasks.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/base/scope.h"
#include "platform/system/clock.h"

namespace loom {
namespace {

constexpr int64_t kWaitReduction = 2;

struct TaskEntry {
    TimerTask task;
    bool finished = false;
    bool running = false;
};

struct TaskTable {
    /// Shared with the walks under way, so that a callback may change the table as it likes.
    std::vector<std::shared_ptr<TaskEntry>> entries;
    int32_t lastId = 0;
} table;

int64_t now() { return int64_t(tickCount64()); }

bool isActive(const TaskEntry& entry) { return !entry.task.suspended && !entry.running; }

TaskId store(TimerTask task, TaskId id, int64_t dueAt) {
    task.id = id != TaskId::None ? id : TaskId(++table.lastId);
    task.dueAt = dueAt;
    table.entries.push_back(std::make_shared<TaskEntry>(TaskEntry{std::move(task)}));
    return table.entries.back()->task.id;
}

void finish(TaskEntry& entry) {
    entry.finished = true;
    std::erase_if(table.entries, [](const auto& other) { return other->finished; });
}

/// Visits the tasks that exist when it starts and are still there when their turn comes.
TaskId walk(const std::function<TaskResult(TaskEntry&)>& visit) {
    for (const std::shared_ptr<TaskEntry>& entry : std::vector(table.entries)) {
        // An earlier callback of this walk, or a poll nested in it, may have removed an entry that
        // the copied list still holds.
        if (entry->finished) continue;
        const TaskResult result = visit(*entry);
        if (result == TaskResult::Finish) finish(*entry);
        if (result == TaskResult::EndWalk) return entry->task.id;
    }
    return TaskId::None;
}

}  // namespace

void taskInit() { taskTerm(); }

void taskTerm() {
    walk([](TaskEntry&) { return TaskResult::Finish; });
}

TaskId taskAdd(TimerTask task) { return store(std::move(task), TaskId::None, now()); }

TaskId taskSchedule(TaskId id, TaskCallback callback, uint32_t interval, uint16_t mask) {
    taskRemove(id);
    // An interval of 1000 makes the task due 944 ms from now.
    return store({std::move(callback), interval, mask}, id, now() + interval - kTaskLead);
}

void taskRemove(TaskId id) {
    walk([id](TaskEntry& entry) { return entry.task.id == id ? TaskResult::Finish : TaskResult::Keep; });
}

TaskId taskForEach(const TaskCallback& visit) {
    return walk([&visit](TaskEntry& entry) { return visit(entry.task); });
}

bool taskPoll(uint16_t mask) {
    if (table.entries.empty()) return false;
    const int64_t pollTime = now();
    walk([=](TaskEntry& entry) {
        TimerTask& task = entry.task;
        if (!isActive(entry) || !(task.mask & mask) || task.dueAt > pollTime) return TaskResult::Keep;
        const ScopedValue running(entry.running, true);
        const TaskResult result = task.callback(task);
        // Counted from the start of the poll, not from the end of the callback. The interval is
        // read after the call, so a callback may change it for its own next run.
        task.dueAt = pollTime + task.interval - kTaskLead;
        return result;
    });
    // The mask plays no part here: tasks that this poll passed over because of it count too.
    return taskTimeToNext() != kNoTaskDue;
}

uint32_t taskTimeToNext(bool reduce) {
    const int64_t from = now() + (reduce ? kWaitReduction : 0);
    uint32_t shortest = kNoTaskDue;
    for (const std::shared_ptr<TaskEntry>& entry : table.entries) {
        if (!isActive(*entry)) continue;
        // An overdue task gives 0. One very far off gives at most `kNoTaskDue - 1`, so it cannot
        // be mistaken for an empty table.
        shortest =
            std::min<uint32_t>(shortest, std::clamp<int64_t>(entry->task.dueAt - from, 0, kNoTaskDue - 1));
    }
    return shortest;
}

}  // namespace loom
