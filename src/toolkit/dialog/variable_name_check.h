// Whether what the author has typed can be the name of a new variable.
#pragma once

#include <optional>
#include <string>

#include "core/alerts/alert_messages.h"
#include "core/ids.h"

namespace loom {

/// What is wrong with the name itself, taken or not, if anything; an empty one has characters that are wrong.
std::optional<BadVariableNameMessage> varNameFormFault(std::string_view name);
/// The same, and the name must be new among the holder's variables and the system's.
std::optional<BadVariableNameMessage> varNameFault(IconId holder, std::string_view name);

/// Trims `name`. A refusal is explained in an alert, except that of an empty name. With a holder the name
/// must also be new among the holder's variables and the system's.
bool varNameCheck(std::optional<IconId> holder, std::string& name);

}  // namespace loom
