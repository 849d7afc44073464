#pragma once

// What resetting the variables needs of modules that build on them. Each sets its member at start-up.

#include <functional>

namespace loom {

struct VariableResetHooks {
    /// `exTimeOutSetTarget` with the null id.
    std::function<void()> clearTimeOutTarget;
    /// `GlobalTempo` has its initial value again.
    std::function<void()> applyTempo;
};

VariableResetHooks& variableResetHooks();

}  // namespace loom
