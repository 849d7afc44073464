// Whether what the author has typed can be the name of a new variable.
#pragma once

#include <string>

#include "core/ids.h"

namespace loom {

/// Trims `name`. A refusal is explained in an alert, except that of an empty name. The name must be new among
/// the holder's variables and the system's.
bool varNameCheck(IconId holder, std::string& name);

}  // namespace loom
