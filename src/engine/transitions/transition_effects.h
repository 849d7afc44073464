#pragma once

// The built-in effects. While one runs, no message is dispatched; Esc ends it at once.

#include "engine/transitions/transition_settings.h"
#include "platform/base/geometry.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

/// Brings a rectangle from `src` to the same place in `dst`; however it ends, all of it has been copied.
/// False when it was cut short, or the id names no effect.
bool transRunEffect(Dc dst, Dc src, const Rect& rect, Transition id, const TransitionParams& params);

/// The same with the icon's settings, which choose between the changed area and the whole window. Without an
/// icon it takes the carried settings.
bool transRun(Dc dst, Dc src, const Rect& area, const Rect& whole, Transition id, IconId icon,
              TransitionSlot slot);

}  // namespace loom
