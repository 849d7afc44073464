#pragma once

#include "engine/motion/placement.h"

namespace loom {

/// Deletes the path, the span and the expressions that the icon's placement does not use.
void motionPropsPrune(IconId icon);

}  // namespace loom
