#pragma once

#include <functional>
#include <string_view>

namespace loom {

/// Reports a call into a feature that does not exist yet. The caller then takes its failure path.
void notBuilt(std::string_view feature);

using NotBuiltListener = std::function<void(std::string_view feature)>;

/// Sets who hears of `notBuilt` calls (the trace log, or a test) and returns the previous listener.
NotBuiltListener setNotBuiltListener(NotBuiltListener listener);

}  // namespace loom
