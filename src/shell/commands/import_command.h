#pragma once

// File > Import and Insert > Image: the one road by which media come into a piece.

#include "shell/commands/command_table.h"

namespace loom {

/// In a map that shows the paste hand every chosen file becomes a new icon there; while a display is edited
/// the files come into it.
void importCommand(const CommandCall& call);

/// Pictures into the display being edited.
void insertImageCommand(const CommandCall& call);

/// Lets `ImportMedia` bring movies in the way this command does.
void importCommandStartUp();
void importCommandShutDown();

}  // namespace loom
