// Running a command from anywhere in the program. The commands themselves are the shell's (shell/commands/).
// To have the menus and the toolbar follow a change, see `menuUpdateAll` and `tbarSetDirty`.
#pragma once

#include <functional>
#include <string_view>

#include "toolkit/commands/command_ids.h"

namespace loom {

/// Runs a command now, whether or not its menu item is enabled. False when it is unknown or was refused.
bool cmdExecute(Command command);
/// Runs it from the main loop, once the present message has been answered.
void cmdPost(Command command);

/// Tells the author that something they asked for does not exist in this version.
void tellNotAvailable(std::string_view what);

/// True while Restart or Play prepares a run.
bool cmdRunStarting();
void cmdSetRunStarting(bool starting);

/// For the shell. Without an executor no command is known.
void cmdSetExecutor(std::function<bool(Command)> executor);

}  // namespace loom
