#include <gtest/gtest.h>

#include "core/time/stopwatch.h"
#include "core/time/timer_tasks.h"

namespace loom {
namespace {

/// Starts just before the 32-bit clock wraps.
class Time : public testing::Test {
protected:
    Time() { taskInit(); }
    ~Time() override { taskTerm(); }

    TaskCallback noting(char name, TaskResult result) {
        return [=, this](TimerTask&) {
            ran += name;
            return result;
        };
    }

    InjectedClock clock{UINT32_MAX - 50};
    std::string ran;
};

TEST_F(Time, AStopwatchCountsOnlyWhileNothingHoldsIt) {
    Stopwatch watch;
    for (const StopwatchOp step : {StopwatchOp::Restart, StopwatchOp::SetPause1, StopwatchOp::SetPause2,
                                   StopwatchOp::ClearPause1, StopwatchOp::ClearPause2}) {
        stopwatchControl(watch, step);
        clock.advance(125);
    }
    EXPECT_EQ(stopwatchElapsed(watch), 250u);
    EXPECT_EQ(stopwatchFraction(watch, 1000), 0x4000);
    EXPECT_EQ(stopwatchCyclePosition(watch, 100, 80, 3), 40);
    EXPECT_EQ(stopwatchCyclePosition(watch, 100, 80, 2), std::nullopt);
}

TEST_F(Time, AScheduledTaskRunsALittleBeforeItsIntervalIsOver) {
    taskSchedule(TaskId::None, noting('a', TaskResult::Finish), 1000);
    EXPECT_EQ(taskTimeToNext(), 944u);
    clock.advance(943);
    EXPECT_TRUE(taskPollAll());
    EXPECT_EQ(ran, "");
    clock.advance(1);
    EXPECT_FALSE(taskPollAll());
    EXPECT_EQ(ran, "a");
    EXPECT_EQ(taskTimeToNext(), kNoTaskDue);
}

TEST_F(Time, APollSkipsOtherMasksAndStopsWhereATaskSaysSo) {
    taskAdd({.callback = noting('m', TaskResult::Keep), .mask = 2});
    taskAdd({.callback = noting('s', TaskResult::Keep), .suspended = true});
    taskAdd({.callback = noting('a', TaskResult::EndWalk), .interval = 1000});
    taskAdd({.callback = noting('b', TaskResult::Finish)});
    taskPoll(1);
    EXPECT_EQ(ran, "a");
    taskPoll(1);
    EXPECT_EQ(ran, "ab");
}

TEST_F(Time, ATaskMayPollAndChangeTheTable) {
    TaskId victim = TaskId::None;
    taskAdd({.callback = [&](TimerTask& self) {
        taskRemove(victim);
        taskAdd({.callback = noting('n', TaskResult::Finish)});
        taskPollAll();
        taskRemove(self.id);
        ran += 'a';
        return TaskResult::Keep;
    }});
    victim = taskAdd({.callback = noting('v', TaskResult::Keep)});
    EXPECT_FALSE(taskPollAll());
    EXPECT_EQ(ran, "na");
}

}  // namespace
}  // namespace loom
