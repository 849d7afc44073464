#pragma once

#include <cstdint>

#include "platform/base/enums.h"
#include "storage/icons/property_tags.h"

namespace loom {

/// Stored in icons. The names are those of displaying; erasing shows the same effects.
enum class Transition : int32_t {
    NeverSet = -1,  ///< Only as the pending transition of a new run.
    None = 0,
    ZoomFromPoint = 1,
    ZoomFromLine = 2,
    Spiral = 6,
    BuildUp = 8,
    BuildDown = 9,
    BuildToRight = 10,
    BuildToLeft = 11,
    IrisIn = 12,
    IrisOut = 13,
    VenetianBlind = 14,
    VerticalBlind = 15,
    BarnDoorClose = 16,
    BarnDoorOpen = 17,
    Fade = 18,
    Mosaic = 19,
    Pattern = 20,
    SmoothChange = 21,
    PlugIn = 255,  ///< The one that the icon's slot names.
};

constexpr bool transIsZoom(Transition id) {
    return id == Transition::ZoomFromPoint || id == Transition::ZoomFromLine;
}
constexpr bool transIsPlugIn(Transition id) { return id >= Transition::PlugIn; }

/// Which of an icon's transitions is meant. Only an Interaction has a second one.
enum class TransitionSlot : uint8_t { Main, InteractionErase };

/// Where a slot keeps the display name, the registry name and the settings of a plug-in transition.
struct TransitionTags {
    PropertyTag displayName;
    PropertyTag registryName;
    PropertyTag settings;
};

constexpr TransitionTags transSlotTags(TransitionSlot slot) {
    using enum PropertyTag;
    if (slot == TransitionSlot::Main) return {TransitionName, TransitionId, TransitionSettings};
    return {EraseTransitionName, EraseTransitionId, EraseTransitionSettings};
}

}  // namespace loom
