#pragma once

// The dialog in which the author chooses which of the functions that a user-code library describes to
// load, and settles each name that is taken already: Overwrite, Rename or Skip.

#include <string>
#include <vector>

#include "core/ids.h"

namespace loom {

struct UserFunction;

/// True when the author loaded (even if every name was skipped), false when the author cancelled.
bool ucdChooseFunctionsDialog(FileIndex file, const std::string& library,
                              const std::vector<UserFunction>& functions);

void libraryFunctionsRegister();

}  // namespace loom
