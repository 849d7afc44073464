#pragma once

#include "toolkit/commands/command_ids.h"

namespace loom {

/// While a title is being typed, the Edit commands mean its text. Whether this one has been served that way.
bool titleEditTakesCommand(Command command);

}  // namespace loom
