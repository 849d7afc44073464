#pragma once

// The Variables window, where the author looks variables up and edits those that files and icons define.

#include "core/ids.h"

namespace loom {

void varsWindowRegister();

/// Has an open window show that user variable. `holder` is an icon, or `fileHolder(file)`.
void varsWindowSelect(IconId holder, VariableId variable);

}  // namespace loom
