#pragma once

// The dialogs that property pages open. Each sets its own member when it is registered.

#include <functional>
#include <optional>

#include "core/ids.h"
#include "engine/transitions/transition_ids.h"
#include "platform/base/color.h"
#include "platform/base/not_built.h"
#include "toolkit/cursors/cursor_ref.h"

namespace loom {

struct PropertyHooks {
    std::function<void(IconId, TransitionSlot)> openTransitions = [](IconId, TransitionSlot) {
        notBuilt("the transition dialog");
    };
    /// These two give nothing when the author cancels.
    std::function<std::optional<Color>(Color current)> chooseColor = [](Color) {
        notBuilt("the colour dialog");
        return std::nullopt;
    };
    std::function<std::optional<CursorRef>(FileIndex, CursorRef current)> chooseCursor = [](FileIndex,
                                                                                            CursorRef) {
        notBuilt("the cursors dialog");
        return std::nullopt;
    };
};

PropertyHooks& propertyHooks();

}  // namespace loom
