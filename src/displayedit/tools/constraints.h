#pragma once

// Where a dragged point goes while Shift is held.

#include "graphics/display/display_object.h"

namespace loom {

/// Lengthens the shorter side until the rectangle from `from` has these proportions.
[[nodiscard]] Point constrainProportions(Point from, Point to, Size proportions = {1, 1});
/// Level, upright or at 45 degrees.
[[nodiscard]] Point constrainAngle(Point from, Point to);

}  // namespace loom
