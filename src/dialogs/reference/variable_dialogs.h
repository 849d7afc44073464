#pragma once

// New Variable and Rename Variable. A holder is an icon, or `fileHolder(file)`.

#include <string_view>

#include "core/ids.h"

namespace loom {

/// True when a variable was made. `preset` is one that was created beforehand for a name in a calculation;
/// it is deleted unless the author keeps it.
bool varNewDialog(IconId holder, VariableId preset = VariableId::None);
void varRenameDialog(IconId holder, VariableId variable);

/// Marks the file as modified, after one of the holder's variables has been edited.
void varNoteEdited(IconId holder);

}  // namespace loom
