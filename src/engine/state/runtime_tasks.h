#pragma once

// Timed work of a run. A task is known by its kind, icon and value; it rests while the run is paused, and
// is saved with it.

#include <functional>

#include "core/ids.h"
#include "core/time/timer_tasks.h"

namespace loom {

class RuntimeModule;

/// The numbers are stored in state files.
enum class RuntimeTaskKind : int32_t {
    LiveExpression = 0,  ///< The value is the expression's property tag.
    VideoEnd = 1,
    Motion = 2,
    SaveRecords = 3,  ///< Repeats unless its icon is the null id.
    Clock = 4,        ///< Time limits and the inactivity time-out.
    AutoMatch = 5,    ///< Conditional responses that match by themselves.
};

/// The shortest interval that lets the program sleep between two polls: a task is due before its time.
inline constexpr uint32_t kRestfulTaskIntervalMs = kTaskLead + 10;

/// Answers whether the task goes on. After a resume its arguments come from a file: check them.
using RuntimeTaskHandler = std::function<bool(IconId icon, int32_t value)>;

/// For start-up. `LiveExpression` and `SaveRecords` have theirs; a task without a handler ends.
void setRuntimeTaskHandler(RuntimeTaskKind kind, RuntimeTaskHandler handler);

/// The task first runs at the next poll. One that exists already keeps its interval.
void exTaskAdd(RuntimeTaskKind kind, IconId icon, int32_t value, uint32_t intervalMs);
void exTaskRemove(RuntimeTaskKind kind, IconId icon, int32_t value);
bool exTaskExists(RuntimeTaskKind kind, IconId icon, int32_t value);

void exTasksSuspend();
void exTasksResume();

RuntimeModule& exModTasks();

}  // namespace loom
