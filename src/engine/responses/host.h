#pragma once

// What the responses ask of the authoring program, which sets these at start-up, after `responsesStartUp`.

#include <functional>

#include "core/ids.h"

namespace loom {

struct ResponseHooks {
    /// The interaction of the open Interaction, text field or response properties dialog, in that order.
    std::function<IconId()> interactionOfOpenDialog = [] { return IconId(); };
    /// Whether the active window is an Interaction properties dialog that passes text commands on.
    std::function<bool()> dialogPassesTextCommands = [] { return false; };
    /// Whether the text field properties dialog of this interaction is open; it then keeps the references.
    std::function<bool(IconId)> entryDialogIsOpen = [](IconId) { return false; };
    /// A response of the interaction was changed: refresh the toolbox if it shows that.
    std::function<void(IconId)> refreshToolbox = [](IconId) {};
};

ResponseHooks& responseHooks();

}  // namespace loom
