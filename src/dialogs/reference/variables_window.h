#pragma once

// The Variables window, where the author looks variables up and edits those that files and icons define.

#include "core/ids.h"
#include "storage/libraries/open_files.h"

namespace loom {

void varsWindowRegister();
/// That library is closing: a window that showed its variables shows them all.
void varsWindowCategoryReset(LibraryIndex library);

/// Has an open window show that user variable. `holder` is an icon, or `fileHolder(file)`.
void varsWindowSelect(IconId holder, VariableId variable);

}  // namespace loom
