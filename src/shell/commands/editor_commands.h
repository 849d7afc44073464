#pragma once

#include "shell/commands/command_table.h"

namespace loom {

/// Undo, Cut, Copy, Paste, Paste Special, Clear, Select All, Group and Ungroup, for the display that is
/// edited.
void editorEditCommand(const CommandCall& call);

}  // namespace loom
