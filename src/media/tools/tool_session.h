#pragma once

// The command tools: programs of the Commands menu, the publishing tools and what `LaunchCommand`
// starts. They register their windows, may bracket modal work, and own the input while they hold it.

#include "media/toolink/tool_link.h"

namespace loom {

/// A tool started by no command of the menus, such as one that `LaunchCommand` starts.
inline constexpr int kNoCommand = 0;

/// The main window's timer that looks, every few seconds, whether the command tools are still there.
inline constexpr int kToolWatchTimer = 101;

/// A command tool is starting, or one holds the input.
bool toolCommandActive();
/// The main window, hidden or minimised, comes back as a tool takes the input, so that the author sees
/// what the tool works on; the tool is then asked to come in front of it.
void toolRestoreMainWindow(ToolWindow tool);
/// Whether the window is a registered command tool's; forgets those whose program has gone.
bool toolIsCommandTool(ToolWindow window);

/// A command tool's window comes or goes; answers the busy state.
uint32_t toolAttachWindow(ToolWindow window, bool registering);
/// Enters or leaves a modal bracket.
LinkStatus toolModalState(ToolWindow window, bool enter);
/// The command tool that holds the modal bracket leaves it, as when it asks to; nothing when none does.
void toolLeaveModalState();
/// May this command tool call the function now?
LinkStatus toolCheckRequest(ToolWindow sender, SysFn function);
void toolForgetWindow(ToolWindow window);
/// The registered command tool of that window number, preferring one of the program whose request is
/// being served.
std::optional<ToolWindow> toolFindWindow(uint32_t window);
/// The command tool that holds the modal bracket, if one does.
std::optional<ToolWindow> toolModalWindow();

/// 1 ready, 2 no course, 8 a blocking dialog is open, 10 both; a running presentation is paused first.
uint32_t toolBusyState();

/// A tool was started for the command; its window will say so when it registers.
void toolNoteLaunch(int command);
/// A wizard starts: a command program that has not registered by now is taken for one that speaks no link,
/// so that the wizard's registration is not taken for its.
void toolForgetUnregisteredLaunch();
/// The window of a running tool that the command started, if one is registered. A command of the Commands
/// menu is known by the program that it runs, also when the folder has been read again since.
std::optional<ToolWindow> toolWindowOfCommand(int command);

void toolSessionEnd();

}  // namespace loom
