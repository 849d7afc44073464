#pragma once

// A list of transitions to choose from: the built-in ones of a menu and the plug-in transitions, each under
// its name, with its number as the entry's data.

#include <functional>

#include "engine/transitions/plugin_transitions.h"
#include "engine/transitions/transition_settings.h"
#include "toolkit/dialog/dialog_events.h"

namespace loom {

/// Empties the list and fills it: the built-in transitions of `menu` when `builtIns`, then each plug-in
/// transition that `listed` keeps.
void transitionListFill(Window dialog, int item, TransitionMenu menu, bool builtIns,
                        const std::function<bool(const PluginTransition&)>& listed);

/// Every transition that `menu` offers, built-in and plug-in.
inline void transitionListFillAll(Window dialog, int item, TransitionMenu menu) {
    transitionListFill(dialog, item, menu, true, [](const PluginTransition&) { return true; });
}

}  // namespace loom
