#include "engine/run/idle_loop.h"

#include "platform/windows/message_queue.h"
#include "support/application_test.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

class IdleSlices : public ApplicationTest {
protected:
    IdleSlices() {
        // Whatever the program left to do after starting.
        for (int slice = 0; slice < 100 && !exIdleSlice(); ++slice) clock.advance(100);
        (void)killWindowTimer(wndMainWindow(), kEngineWakeTimer);
    }
    ~IdleSlices() override { taskRemove(task_); }

    static bool wakeTimerWasArmed() { return killWindowTimer(wndMainWindow(), kEngineWakeTimer); }

    void scheduleTask(uint32_t interval) {
        task_ = taskSchedule(
            TaskId::None, [](TimerTask&) { return TaskResult::Keep; }, interval);
    }

    TaskId task_ = TaskId::None;
};

TEST_F(IdleSlices, AnEngineWithNothingTimedArmsNoTimer) {
    EXPECT_TRUE(exIdleSlice());
    EXPECT_FALSE(wakeTimerWasArmed());
}

TEST_F(IdleSlices, ATaskThatIsDueLaterArmsTheTimerAndOneDueNowKeepsTheLoopGoing) {
    scheduleTask(1000);
    EXPECT_TRUE(exIdleSlice());
    EXPECT_TRUE(wakeTimerWasArmed());
    taskRemove(task_);

    // A task is due a little before its interval is over: this one in a millisecond, within the margin.
    scheduleTask(uint32_t(kTaskLead) + 1);
    EXPECT_FALSE(exIdleSlice());
    EXPECT_FALSE(wakeTimerWasArmed());
}

}  // namespace
}  // namespace loom
