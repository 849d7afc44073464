#pragma once

// Follows the run from icon to icon: writes the trace, and says where a stepped run pauses.

#include <string_view>

#include "core/ids.h"

namespace loom {

enum class StepKind : uint8_t {
    None,  ///< The piece runs freely.
    Into,  ///< It pauses at the next icon.
    Over,  ///< It pauses at the next icon that lies outside the one where it stands.
};

/// Installs the engine's hooks, and gives the function Trace its body.
void debugInit();

/// For a run that has just been reset: it runs freely.
void debugStartRun();
/// Before a paused run goes on.
void debugSetStep(StepKind kind);

/// The icon that the next step starts with; the null id while that is the piece's first.
IconId debugStartIcon();

/// What a calculation has to say, as a line of the trace.
void controlPanelTraceScript(std::string_view text);

}  // namespace loom
