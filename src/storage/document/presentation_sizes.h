#pragma once

// The fixed sizes that a course can give its presentation window.

#include <optional>

#include "platform/base/geometry.h"
#include "storage/icons/icon_options.h"

namespace loom {

/// Nothing for full screen, a variable size and an unknown key.
std::optional<Size> fixedPresentationSize(PresentationSize key);

/// The smallest fixed size that holds `wanted`, or else the largest.
PresentationSize presentationSizeFor(Size wanted);

}  // namespace loom
