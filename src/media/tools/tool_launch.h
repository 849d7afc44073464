#pragma once

// Starting tools and wizards for an icon, with the command line that tells them whom they serve. They
// are started with an argument list, never through a shell.

#include <string>
#include <string_view>
#include <vector>

#include "core/ids.h"
#include "platform/base/error.h"

namespace loom {

/// The publishing commands, which start their tools with an option of their own.
inline constexpr int kPublishSettingsCommand = 113;
inline constexpr int kPublishCommand = 114;

/// Starts a wizard or document tool for the icon and waits for it. `FileNotFound` for a program that is
/// not there, `NoApplication` for a document that nothing opens, `AccessDenied` for a course that another
/// copy of the program has open, and `LibraryNotFound` for anything else that keeps it from starting.
Error wizLaunchTool(IconId icon, std::string_view file, uint32_t launchFlags);

/// Starts a command tool for the icon, unless the command's tool runs already. `moreArguments` follow
/// the options, split at blanks.
Error toolLaunch(IconId icon, std::string_view program, int command, std::string_view moreArguments = {});

/// Runs the program bound to a command, reporting what went wrong by alert. True when it started.
bool toolRunCommand(int command, std::string_view program);

/// The arguments that tell a started program whom it serves.
std::vector<std::string> toolLinkArguments(IconId icon, bool commandTool);

}  // namespace loom
