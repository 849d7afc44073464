#pragma once

// Work that is put off, or repeated, and run when the idle loop polls for it.

#include <any>
#include <cstdint>
#include <functional>

namespace loom {

/// The table gives positive ids and never the same twice; negative ones are free for `taskSchedule`.
enum class TaskId : int32_t { None = 0 };

enum class TaskResult : uint8_t {
    Keep,
    Finish,
    EndWalk,  ///< Keeps the task, and leaves those after it for the next poll.
};

inline constexpr uint16_t kDefaultTaskMask = 1;
inline constexpr uint16_t kAllTasksMask = 0x7FFF;
/// The tasks of a running piece, which only polls with this bit run: also those of long waits.
inline constexpr uint16_t kRuntimeTaskMask = 4;

struct TimerTask;
using TaskCallback = std::function<TaskResult(TimerTask&)>;

struct TimerTask {
    /// May add and remove tasks, and may itself poll: it is not run again before it returns.
    TaskCallback callback;
    /// In milliseconds. A task is due `kTaskLead` before its interval is over.
    uint32_t interval = 0;
    /// It runs only in polls whose mask shares a bit with this.
    uint16_t mask = kDefaultTaskMask;
    bool suspended = false;
    /// For an owner that looks for its tasks with `taskForEach`.
    std::any data;

    // Set by the table.
    TaskId id = TaskId::None;
    int64_t dueAt = 0;  ///< On the clock of `tickCount64`.
};

inline constexpr int64_t kTaskLead = 56;

/// Both leave the table empty.
void taskInit();
void taskTerm();

/// Adds a task that first runs at the next poll.
TaskId taskAdd(TimerTask task);

/// Adds a task that first runs after its interval. With an id, it takes that id and the place of any
/// task that has it.
TaskId taskSchedule(TaskId id, TaskCallback callback, uint32_t interval, uint16_t mask = kDefaultTaskMask);

void taskRemove(TaskId id);

/// Visits the tasks in the order in which they were added, and gives the one that ended the walk.
TaskId taskForEach(const TaskCallback& visit);

/// Runs the tasks that are due. True when any task that is not suspended remains.
bool taskPoll(uint16_t mask);
inline bool taskPollAll() { return taskPoll(kAllTasksMask); }

inline constexpr uint32_t kNoTaskDue = 0xFFFFFFFE;

/// Milliseconds until the next task is due, or `kNoTaskDue`. With `reduce` it is a little less, for a
/// wait that must not overshoot.
uint32_t taskTimeToNext(bool reduce = false);

}  // namespace loom
