#pragma once

// A run as a whole. There is one from the moment a course is opened until it is closed, whether or not
// the presentation window shows it.

#include <functional>

#include "core/ids.h"
#include "platform/base/error.h"

namespace loom {

struct ModuleEntry;

/// Seeds the random numbers, finds the records folder, tells the modules, and answers the lower folders'
/// questions about the running piece.
void exStartup();
void exShutdown();

bool exRunIsActive();
bool exIsPaused();

/// Has `start` initialise or restore each module, with the state file open. After a failure none holds
/// anything, the file is closed and no run is active.
Error exBeginRun(const std::function<Error(const ModuleEntry&)>& start);

/// Where a run begins: at the top, at an icon, or with what follows an icon.
struct RunStart {
    IconId icon{};
    bool behind = false;
};

/// Starts the run anew, not paused. False when a module cannot start: that is reported, and the run is over.
bool exRunReset(RunStart start = {});

/// Does nothing unless a run is active and it changes something.
void exPauseOrResume(bool resume);

/// One step of the kernel, although the run is paused.
void exStepOnce();

/// Frees the modules and closes the state file.
void exEndRun();

/// Scripts give these numbers. The last two only end the piece.
enum class QuitOption : uint8_t { ReturnOrExit, Exit, RestartSystem, ShutDownSystem };

/// Quits at the kernel's next step. With `restart` the piece begins afresh the next time.
void exQueueQuit(QuitOption option, bool restart = false);
void exQuit(QuitOption option, bool restart);

}  // namespace loom
