#pragma once

#include "shell/commands/command_table.h"

namespace loom {

/// Ends the typing of a text in the display that is being edited. False when it cannot be ended.
bool editorEndTextEditing();

/// Undo, Cut, Copy, Paste, Paste Special, Clear, Select All, Group and Ungroup, for that display.
void editorEditCommand(const CommandCall& call);

}  // namespace loom
