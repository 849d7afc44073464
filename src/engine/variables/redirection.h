#pragma once

// A library has no values of its own: its variables stand for those of the piece that uses it.

#include "lang/values/lists.h"

namespace loom {

/// The variable that this one stands for in the current run, which may have to be made; for all but a
/// library's user variables, itself. An icon's variable goes to the icon of `exTriggerContext`.
VariableHolder exVarRedirect(VariableHolder named);

/// The running file for the null id.
IconId ownerOrRunningFile(IconId owner);

}  // namespace loom
