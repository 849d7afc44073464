#pragma once

#include "core/ids.h"

namespace loom {

/// Saves the course or a library, asking for a name when it has none. Whether it has been saved.
bool saveFile(FileIndex file);

}  // namespace loom
