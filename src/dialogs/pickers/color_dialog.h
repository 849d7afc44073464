#pragma once

#include <functional>
#include <optional>

#include "platform/base/color.h"

namespace loom {

/// By their numbers in the string table.
enum class ColorDialogCaption { Color = 6726, ChromaKey, TextColor };

/// Lets the author pick a colour of the current palette; nothing when cancelled. `onPick` hears of each
/// colour that is tried on the way.
std::optional<Color> colorDialogRun(Color current, ColorDialogCaption caption = ColorDialogCaption::Color,
                                    std::function<void(Color)> onPick = {});

}  // namespace loom
