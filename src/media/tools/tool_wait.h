#pragma once

// While a wizard runs, this program waits for it: it serves the wizard's requests, takes input only in
// its own dialogs, and goes on once the wizard's windows are gone.

#include <cstdint>

namespace loom {

/// How long a started tool has to register its window.
inline constexpr uint32_t kToolStartTimeoutMs = 30000;

/// `LaunchFlags`.
enum class LaunchFlag : uint32_t {
    ResumeAtIcon = 1,    ///< the presentation resumes at the launch icon when the tool ends
    SecondInstance = 4,  ///< the tool is an editable piece that another copy of this program runs
};

/// Returns when the tools are gone, or, with a time-out, when none registered in that time.
void wizWaitForTool(uint32_t timeoutMs);
/// Whether a tool holds the input now, this program waiting for it.
bool wizIsWaitingForTool();

}  // namespace loom
