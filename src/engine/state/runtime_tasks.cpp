/*
 * Runs the timed work of a run on the shared timer list, where each task is a timer whose data
 * holds a RuntimeTask. startTask adds it with runTask as its callback, which looks up the handler
 * for the kind and lets its answer decide whether the timer stays. TaskModule writes the tasks
 * into one state slot, starts them again on restore, and suspends and resumes them with the run
 * and its window. Only the handlers and that slot are kept here.
 */
#include "engine/state/runtime_tasks.h"

#include <map>

#include "core/time/timer_tasks.h"
#include "engine/kernel/pending_action.h"
#include "engine/run/run.h"
#include "engine/run/runtime_module.h"
#include "engine/state/state_slots.h"
#include "engine/tracking/live_expressions.h"
#include "lang/host.h"

namespace loom {
namespace {

// 2 + 8 + 4 + 4 + 2 + 8 + 12 bytes, as writeTask lays them out; restoreTask refuses a record of
// any other length.
constexpr uint16_t kSavedTaskSize = 40;

/// The `data` of the timer tasks that are ours.
struct RuntimeTask {
    RuntimeTaskKind kind;
    IconId icon;
    int32_t value;

    friend bool operator==(RuntimeTask, RuntimeTask) = default;
};

bool evaluateAgain(IconId icon, int32_t tag) { return exLiveEvaluateNow(icon, PropertyTag(tag)); }

// The null id asks for a single save: the answer is then false, and runTask ends the task.
bool exTaskSaveRecordsHandler(IconId icon, int32_t) {
    exPendStateSave();
    return icon != IconId();
}

struct TaskState {
    std::map<RuntimeTaskKind, RuntimeTaskHandler> handlers = {
        {RuntimeTaskKind::LiveExpression, evaluateAgain},
        {RuntimeTaskKind::SaveRecords, exTaskSaveRecordsHandler}};
    StateSlot slot = StateSlot::None;
} tasks;

template <typename Visit>
void forEachRuntimeTask(Visit visit) {
    taskForEach([&](TimerTask& timer) {
        // Timers of other owners share the list; the pointer form of any_cast gives null for them,
        // and Keep leaves them alone.
        const RuntimeTask* task = std::any_cast<RuntimeTask>(&timer.data);
        return task ? visit(timer, *task) : TaskResult::Keep;
    });
}

TaskResult runTask(TimerTask& timer) {
    const auto task = std::any_cast<RuntimeTask>(timer.data);
    // The copy keeps the function alive if the handler replaces itself during the call. A kind
    // without an entry gets an empty function here, and its task finishes.
    const RuntimeTaskHandler handler = tasks.handlers[task.kind];
    return handler && handler(task.icon, task.value) ? TaskResult::Keep : TaskResult::Finish;
}

void startTask(const RuntimeTask& task, uint32_t interval, bool suspended) {
    if (exTaskExists(task.kind, task.icon, task.value)) return;
    taskAdd({runTask, interval, kRuntimeTaskMask, suspended, task});
}

void setAllSuspended(bool suspended) {
    forEachRuntimeTask([=](TimerTask& timer, const RuntimeTask&) {
        timer.suspended = suspended;
        return TaskResult::Keep;
    });
}

// A saved task: u16 size, i32 id, u32 callback, u32 interval, u32 due time, u16 mask, four u16 of flags,
// i32 kind, icon and value. The id, the callback, the due time and the flags are written as 0.

Bytes writeTask(const RuntimeTask& task, uint32_t interval) {
    ByteWriter out;
    out.u16(kSavedTaskSize).zeros(8).u32(interval).zeros(4).u16(kRuntimeTaskMask).zeros(8);
    return out.i32(raw(task.kind)).u32(task.icon.bits()).i32(task.value).take();
}

bool restoreTask(ByteView saved) {
    ByteReader in(saved);
    // The skips pass over size, id and callback (2 + 4 + 4), then due time, mask and flags (4 + 2
    // + 8).
    const uint32_t interval = in.skip(10).u32();
    const RuntimeTask task{RuntimeTaskKind(in.skip(14).i32()), IconId(in.u32()), in.i32()};
    if (saved.size() != kSavedTaskSize || task.kind < RuntimeTaskKind::LiveExpression ||
        task.kind > RuntimeTaskKind::AutoMatch)
        return false;
    startTask(task, interval, false);
    return true;
}

class TaskModule : public RuntimeModule {
public:
    size_t descriptorSize() const override { return sizeof(StateSlot); }

    Error save(ByteWriter& descriptor) override {
        StateGroup saved;
        forEachRuntimeTask([&](TimerTask& timer, const RuntimeTask& task) {
            // Numbers start at 1, since exGroupStore leaves out an item of number 0.
            saved.emplace(saved.size() + 1, writeTask(task, timer.interval));
            return TaskResult::Keep;
        });
        const Error error = exGroupStore(tasks.slot, saved);
        descriptor.u16(raw(tasks.slot));
        return error;
    }

    Error restore(ByteReader& descriptor) override {
        tasks.slot = StateSlot(descriptor.u16());
        const Result<StateGroup> saved = exGroupGet(tasks.slot);
        if (!saved) return kUnusableState;
        for (const auto& [number, task] : *saved) {
            if (!restoreTask(task)) return kUnusableState;
        }
        return Error::None;
    }

    void release() override {
        forEachRuntimeTask([](TimerTask&, const RuntimeTask&) { return TaskResult::Finish; });
        tasks.slot = StateSlot::None;
    }

    void stop() override {
        // The record goes first, since release sets the slot to None and would leave nothing to
        // name it.
        exSlotDelete(tasks.slot);
        release();
    }

    void pause() override { exTasksSuspend(); }
    void windowDestroyed() override { exTasksSuspend(); }

    void resume() override {
        // Tasks need both a window and a run that is not paused, so resume and windowShown each
        // test the condition that the other one brings.
        if (calculationHost().presentationState().window != 0) exTasksResume();
    }

    void windowShown() override {
        if (!exIsPaused()) exTasksResume();
    }
};

}  // namespace

void setRuntimeTaskHandler(RuntimeTaskKind kind, RuntimeTaskHandler handler) {
    tasks.handlers[kind] = std::move(handler);
}

void exTaskAdd(RuntimeTaskKind kind, IconId icon, int32_t value, uint32_t intervalMs) {
    startTask({kind, icon, value}, intervalMs, exIsPaused());
}

void exTaskRemove(RuntimeTaskKind kind, IconId icon, int32_t value) {
    forEachRuntimeTask([=](TimerTask&, const RuntimeTask& task) {
        return task == RuntimeTask{kind, icon, value} ? TaskResult::Finish : TaskResult::Keep;
    });
}

bool exTaskExists(RuntimeTaskKind kind, IconId icon, int32_t value) {
    bool found = false;
    forEachRuntimeTask([&](TimerTask&, const RuntimeTask& task) {
        found = task == RuntimeTask{kind, icon, value};
        // Without ending the walk, the next task would overwrite the answer.
        return found ? TaskResult::EndWalk : TaskResult::Keep;
    });
    return found;
}

void exTasksSuspend() { setAllSuspended(true); }
void exTasksResume() { setAllSuspended(false); }

RuntimeModule& exModTasks() {
    static TaskModule module;
    return module;
}

}  // namespace loom
