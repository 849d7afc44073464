/*
 * Refills a dialog list with built-in transitions followed by the plug-ins that a caller's test
 * accepts.
 */
#include "dialogs/pickers/transition_list.h"

#include "toolkit/dialog/dialog_lists.h"

namespace loom {

void transitionListFill(Window dialog, int item, TransitionMenu menu, bool builtIns,
                        const std::function<bool(const PluginTransition&)>& listed) {
    dlgListReset(dialog, item);
    if (builtIns) {
        for (const NamedTransition& entry : transMenuEntries(menu))
            dlgListAdd(dialog, item, entry.name, raw(entry.id));
    }
    // Goes by index because a plug-in's id is made from its place among all plug-ins, including
    // those not listed.
    for (size_t index = 0; index < transPlugins().size(); ++index) {
        const PluginTransition& plugin = transPlugins()[index];
        if (listed(plugin)) dlgListAdd(dialog, item, plugin.displayName, raw(transPluginId(index)));
    }
}

}  // namespace loom
