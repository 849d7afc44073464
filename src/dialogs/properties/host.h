#pragma once

// The dialogs that property pages open. Each sets its own member when it is registered.

#include <functional>
#include <optional>

#include "core/ids.h"
#include "engine/transitions/transition_ids.h"
#include "platform/base/color.h"
#include "toolkit/cursors/cursor_ref.h"

namespace loom {

struct PropertyHooks {
    std::function<void(IconId, TransitionSlot)> openTransitions;
    /// These two give nothing when the author cancels.
    std::function<std::optional<Color>(Color current)> chooseColor;
    std::function<std::optional<CursorRef>(FileIndex, CursorRef current)> chooseCursor;
};

PropertyHooks& propertyHooks();

}  // namespace loom
