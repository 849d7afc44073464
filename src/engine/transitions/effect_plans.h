#pragma once

// The geometry of the effects that copy rectangles: which parts come in which order.

#include <vector>

#include "engine/transitions/transition_ids.h"
#include "platform/base/geometry.h"

namespace loom {

/// The rectangles that are copied at one moment.
using EffectStep = std::vector<Rect>;

struct EffectPlan {
    EffectStep atOnce;  ///< Before any time has passed.
    std::vector<EffectStep> steps;
};

/// Together the steps cover a rectangle that is not empty. There are none for an id of another kind.
EffectPlan transPlanEffect(Transition id, const Rect& rect, int divisions);

}  // namespace loom
