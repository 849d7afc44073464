#include <gtest/gtest.h>

#include "components/host/host_calls.h"
#include "core/alerts/internal_error.h"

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

}  // namespace
}  // namespace loom
