#include <gtest/gtest.h>

#include "components/host/host_calls.h"
#include "core/alerts/internal_error.h"
#include "core/time/timer_tasks.h"
#include "support/alert_recorder.h"

namespace loom {
namespace {

// A plug-in's call into the host that meets an internal error gets a failure; the error goes on once the
// plug-in has returned to the host.
TEST(HostCalls, AnInternalErrorIsHeldUntilThePluginReturns) {
    int pluginSaw = 0;
    const auto plugin = [&] {
        pluginSaw = kovShield(-1, []() -> int { throw InternalError("broken"); });
        return 0;
    };
    EXPECT_THROW(kovCallPlugin(plugin), InternalError);
    EXPECT_EQ(pluginSaw, -1);
    EXPECT_NO_THROW(kovCallPlugin([] { return 0; })) << "raised once";
}

// Memory that runs out in a plug-in's call into the host is the call's failure; once the plug-in has returned
// the author is told, once however often it ran out, and the program goes on. Before, the error was raised
// again after the plug-in returned, and nothing caught it, so the program ended.
TEST(HostCalls, MemoryThatRunsOutInAPluginsCallIsToldAndTheProgramGoesOn) {
    taskInit();
    AlertRecorder alerts;
    int pluginSaw = 0;
    const auto plugin = [&] {
        for (int call = 0; call < 3; ++call)
            pluginSaw = kovShield(-1, []() -> int { throw std::bad_alloc(); });
        return 7;
    };
    int answered = 0;
    EXPECT_NO_THROW(answered = kovCallPlugin(plugin));
    EXPECT_EQ(answered, 7);
    EXPECT_EQ(pluginSaw, -1);
    EXPECT_NO_THROW(kovCallPlugin(plugin)) << "again before the author was told";
    EXPECT_TRUE(alerts.shown().empty()) << "not while the host is at its work";
    (void)taskPoll(kDefaultTaskMask);
    EXPECT_EQ(alerts.lastText(), "There is not enough memory to complete the operation.");
    EXPECT_EQ(alerts.take(), std::vector<Alert>{Alert::OutOfMemory});
    EXPECT_NO_THROW(kovCallPlugin([] { return 0; }));
    (void)taskPoll(kDefaultTaskMask);
    EXPECT_TRUE(alerts.take().empty()) << "told once";
    taskTerm();
}

}  // namespace
}  // namespace loom
