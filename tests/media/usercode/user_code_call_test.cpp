#include <gtest/gtest.h>

#include "core/alerts/internal_error.h"
#include "core/time/timer_tasks.h"
#include "media/usercode/user_code_call.h"
#include "support/alert_recorder.h"

namespace loom {
namespace {

// Memory that runs out in a call that a library makes back into the program is that call's failure; once
// the library has returned the author is told, once however often it ran out, and the program goes on.
// Before, the error was raised again after the library returned, and nothing caught it, so the program
// ended. An internal error is still held and raised again.
TEST(UserCodeCall, MemoryThatRunsOutInALibrarysRequestIsToldAndTheProgramGoesOn) {
    taskInit();
    AlertRecorder alerts;
    const auto library = [] {
        for (int request = 0; request < 3; ++request)
            ucdHoldException(std::make_exception_ptr(std::bad_alloc()));
    };
    EXPECT_TRUE(ucdCallLibrary(library));
    EXPECT_NO_THROW(ucdRaiseHeld());
    EXPECT_TRUE(ucdCallLibrary(library));
    EXPECT_NO_THROW(ucdRaiseHeld()) << "again before the author was told";
    EXPECT_TRUE(alerts.shown().empty()) << "not while the program is at its work";
    (void)taskPoll(kDefaultTaskMask);
    EXPECT_EQ(alerts.lastText(), "There is not enough memory to complete the operation.");
    EXPECT_EQ(alerts.take(), std::vector<Alert>{Alert::OutOfMemory});
    EXPECT_TRUE(ucdCallLibrary([] {}));
    EXPECT_NO_THROW(ucdRaiseHeld());
    (void)taskPoll(kDefaultTaskMask);
    EXPECT_TRUE(alerts.take().empty()) << "told once";

    EXPECT_TRUE(ucdCallLibrary([] { ucdHoldException(std::make_exception_ptr(InternalError("held"))); }));
    EXPECT_THROW(ucdRaiseHeld(), InternalError);
    EXPECT_NO_THROW(ucdRaiseHeld()) << "raised once";
    taskTerm();
}

}  // namespace
}  // namespace loom
