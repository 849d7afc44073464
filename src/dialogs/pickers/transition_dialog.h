#pragma once

#include "core/ids.h"
#include "engine/transitions/transition_ids.h"

namespace loom {

void transitionDialogRegister();

/// For icon 1 it is the transition with which a piece comes back after a jump.
void transitionDialogOpen(IconId icon, TransitionSlot slot = TransitionSlot::Main);

}  // namespace loom
