#pragma once

// Transitions that the program does not have built in, and the one that is carried across a jump between
// files. A plug-in transition that is not installed is missing and shows as a plain copy.

#include <optional>
#include <string_view>

#include "engine/transitions/transition_settings.h"
#include "platform/base/bytes.h"

namespace loom {

/// Both forget the reported names and the carried transition.
void transRegistryStart();
void transRegistryStop();

/// Tells the author of a missing transition, once for each name.
void transLookupOrAdd(std::string_view name);
/// The same for the one that an icon's slot names, unless it is installed.
void transReportMissing(IconId icon, TransitionSlot slot);

/// The plug-in transition that an icon's slot names, when it is installed.
std::optional<size_t> transPluginOf(IconId icon, TransitionSlot slot);

/// Keeps the settings of a file's return transition, for when the file has been closed. The next transition
/// that runs without an icon takes them.
void transCarryFrom(IconId topIcon);

struct CarriedTransition {
    TransitionParams params;
    std::string plugInName;  ///< As the author knows it.
    std::string registryName;
    Bytes settings;  ///< The plug-in's own.
};

std::optional<CarriedTransition> transTakeCarried();

}  // namespace loom
