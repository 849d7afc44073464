#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/base/color.h"

namespace loom {

/// Lets the author pick a colour of the current palette; nothing when cancelled. `onPick` hears of each
/// colour that is tried on the way.
std::optional<Color> colorDialogRun(Color current, std::string_view caption = "Color",
                                    std::function<void(Color)> onPick = {});

}  // namespace loom
