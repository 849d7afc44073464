#pragma once

#include <string>
#include <vector>

#include "core/ids.h"
#include "graphics/picture/host.h"

namespace loom {

/// The characters of each text in the stored display of a Display or Interaction icon, or of its library
/// icon, from back to front. A text that cannot be read is empty.
std::vector<std::string> displayTextsOf(IconId icon, PigFieldMode fields);

}  // namespace loom
