#pragma once

// Showing the content of a Display or Interaction icon: its layer, its place and its transition.

#include <optional>

#include "graphics/screen/screen_layer.h"
#include "platform/base/geometry.h"
#include "storage/icons/icon_types.h"
#include "storage/icons/property_tags.h"

namespace loom {

enum class DisplayOption : uint8_t {
    KeepSequence = 1,  ///< The icon keeps its sequence number if it has one.
    Redisplay = 2,     ///< Content that is there is erased and comes again through its transition.
    Restack = 4,       ///< Or else goes to the front of its layer.
};

/// Answers the sequence number of the display; 0 when nothing is shown.
int exDisplayIcon(IconId icon, Flags<DisplayOption> options = {});

/// Brings content that is there up to date, without a transition; shows it when it is not.
void exDisplayIconAgain(IconId icon);

/// Shows the content without transition or positioning. Sequence 0 stands for the icon's own.
bool exDisplayObjectShow(IconId icon, int sequence = 0, std::optional<Point> offset = std::nullopt);

/// The centre that the icon's positioning option gives its content; nothing when it stays where the author
/// put it. By a path, a line or an area, the content's geometry takes the values that lead there.
std::optional<Point> exPositionByOption(IconId icon);

/// Limits a layer to what the icon can have.
int exLayerClamp(IconId icon, int32_t layer);
int exIconLayer(IconId icon, PropertyTag tag = PropertyTag::Layer);

/// For `LayerDisplay`: the layer of the icon's next display.
void exSetIconLayer(IconId icon, int32_t layer);
std::optional<int> exLayerOverride(IconId icon);
/// The override has been used up by a Movie icon's showing.
void exDropLayerOverride();

/// Where the content of an icon in that layer is drawn.
ScreenLayer exDisplayModeFor(IconId icon, int layer);

}  // namespace loom
