#pragma once

// The author's reasons to stop a run before its next step: stepping, the stop flag, and an empty icon,
// whose editor is then opened.

namespace loom {

/// True when the step must not be taken.
bool exStepGuard();

/// The guard would have paused the run, but waits for the mouse to be released.
bool exPauseIsPending();

}  // namespace loom
