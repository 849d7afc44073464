#pragma once

// Rename Function, for a user-code function loaded into a file.

#include "core/ids.h"
#include "lang/functions/function_ids.h"

namespace loom {

/// True when the author gave the function a new name. Opens only for a loaded function with a name.
bool ucdRenameFunctionDialog(FileIndex file, FunctionId function);

}  // namespace loom
