#pragma once

#include "core/ids.h"
#include "shell/commands/command_table.h"

namespace loom {

/// Saves the course or a library, asking for a name when it has none. Whether it has been saved.
bool saveFile(FileIndex file);

/// The same, once the open calculation windows of the file and, for the course, the modified libraries have
/// been saved.
bool saveWithChanges(FileIndex file);

// File > Page Setup, Print and Print Screen.
void printSetupCommand();
/// Asks what to print: the flowline of the active map window (or else the course's), the properties of its
/// selected icons, or the variables, which are chosen at first while their window is in front.
void printCommand(const CommandCall& call);
void printScreenCommand();

}  // namespace loom
