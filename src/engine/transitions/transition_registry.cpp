/*
 * Remembers which missing transitions have been reported, and one set of transition settings that
 * outlives its file. transCarryFrom fills that set while the file's top icon can still be read,
 * and the first transTakeCarried empties it. Starting also gathers the plug-ins, which the lookups
 * by an icon's registry name depend on.
 */
#include "engine/transitions/transition_registry.h"

#include <set>

#include "core/alerts/alerts.h"
#include "core/text/strings.h"
#include "engine/transitions/plugin_transitions.h"
#include "storage/icons/icon_properties.h"

namespace loom {
namespace {

/// A name is reported in a field of 64 bytes.
constexpr size_t kReportedNameField = 64;

struct TransitionRegistry {
    std::set<std::string> reported;
    std::optional<CarriedTransition> carried;
} registry;

std::string plugInNameOf(IconId icon, TransitionSlot slot) {
    const TransitionTags tags = transSlotTags(slot);
    return iconPropGetString(icon,
                             iconPropHas(icon, tags.displayName) ? tags.displayName : tags.registryName);
}

}  // namespace

void transRegistryStart() {
    transRegistryStop();
    transPluginsStart();
}

void transRegistryStop() {
    registry = {};
    transPluginsStop();
}

void transLookupOrAdd(std::string_view name) {
    const std::string shown = strCopyN(name, kReportedNameField);
    // Letter case counts here, unlike in the plug-in lookup, so "Wipe" and "wipe" are reported
    // separately.
    if (registry.reported.insert(shown).second) alertShow(Alert::TransitionMissing, shown);
}

// The slot's transition code is not looked at, so call this only for a slot that holds a plug-in
// transition.
void transReportMissing(IconId icon, TransitionSlot slot) {
    if (!transPluginOf(icon, slot)) transLookupOrAdd(plugInNameOf(icon, slot));
}

std::optional<size_t> transPluginOf(IconId icon, TransitionSlot slot) {
    return transPluginIndex(iconPropGetString(icon, transSlotTags(slot).registryName));
}

void transCarryFrom(IconId topIcon) {
    const TransitionTags tags = transSlotTags(TransitionSlot::Main);
    registry.carried = {transIconParams(topIcon), plugInNameOf(topIcon, TransitionSlot::Main),
                        iconPropGetString(topIcon, tags.registryName), iconPropGet(topIcon, tags.settings)};
    // When the duration or smoothness is lacking, the area comes from the transition's defaults,
    // which for a zoom means the changed area; this overrides it.
    registry.carried->params.wholeWindow = true;
}

std::optional<CarriedTransition> transTakeCarried() { return std::exchange(registry.carried, std::nullopt); }

}  // namespace loom
