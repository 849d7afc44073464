#pragma once

#include <optional>

#include "toolkit/commands/command_ids.h"

namespace loom {

/// While a title is being typed, the Edit commands mean its text. Nothing when this one is not served that
/// way; else the answer of the command, which is false for an Undo that ended the typing.
std::optional<bool> titleEditTakesCommand(Command command);

}  // namespace loom
