#pragma once

#include <optional>

#include "core/ids.h"

namespace loom {

/// Has the calculation windows of a file, or else all, store what was typed into them. False when one does
/// not.
bool applyCalculationWindows(std::optional<FileIndex> file = {});

}  // namespace loom
