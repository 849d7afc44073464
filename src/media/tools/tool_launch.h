#pragma once

// Starting tools and wizards for an icon, with the command line that tells them whom they serve. They
// are started with an argument list, never through a shell.

#include <string>
#include <string_view>
#include <vector>

#include "core/ids.h"
#include "platform/base/error.h"

namespace loom {

/// Starts a wizard or document tool for the icon and waits for it. `FileNotFound` for a program that is
/// not there, `NoApplication` for a document that nothing opens, `AccessDenied` for a course that another
/// copy of the program has open, and `LibraryNotFound` for anything else that keeps it from starting.
Error wizLaunchTool(IconId icon, std::string_view file, uint32_t launchFlags);

/// Starts a command tool for the icon, unless the command's tool runs already. `moreArguments` follow
/// the options, split at blanks.
Error toolLaunch(IconId icon, std::string_view program, int command, std::string_view moreArguments = {});

/// The program bound to a command: its menu replacement, else its entry of the Commands menu, else, for
/// the publishing commands, their tool beside this program. Empty when there is none.
std::string toolProgramOf(int command);

/// Runs the program bound to a command, reporting by alert what went wrong. True when it started.
bool toolRunCommand(int command);
/// The same for a program that the caller found.
bool toolRunProgram(int command, std::string_view program);

/// Starts the web packager that lies beside this program, in its own folder, telling by alert when it is
/// not there or did not start. True when it started.
bool toolStartWebPackager();

/// Tells by alert why a tool or wizard did not start; true when it did. Nothing is told for a start that
/// the author cancelled.
bool toolReportLaunch(Error error, std::string_view program);

/// Lets the Commands menu start its programs.
void toolServeCommandBank();

/// The arguments that tell a started program whom it serves.
std::vector<std::string> toolLinkArguments(IconId icon, bool commandTool);

}  // namespace loom
