#pragma once

// Edits a private copy of a button state by state, and stores it on OK.

#include <functional>
#include <optional>
#include <string>

#include "core/ids.h"
#include "platform/windows/window_handle.h"

namespace loom {

struct ButtonEditRequest {
    FileIndex file = FileIndex::None;
    /// Without one a new button is made; of a built-in one, a copy.
    std::optional<ButtonId> button;
    std::string label;
    std::function<void(ButtonId)> onStored;
};

/// None when it fails, which the user is told.
Window btnEdOpen(ButtonEditRequest request);

}  // namespace loom
