#pragma once

#include <functional>
#include <optional>

#include "platform/base/color.h"
#include "platform/drawing/palette.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// By their numbers in the string table.
enum class ColorDialogCaption { Color = 6726, ChromaKey, TextColor };

/// Lets the author pick a colour of the current palette; nothing when cancelled. `onPick` hears of each
/// colour that is tried on the way.
std::optional<Color> colorDialogRun(Color current, ColorDialogCaption caption = ColorDialogCaption::Color,
                                    std::function<void(Color)> onPick = {});

/// The colour grid of a dialog: a cell for each of the palette's first 256 colours, 16 to a row.
void colorGridSetup(Window grid, int value, const Palette& palette);
/// Shows the colours of another palette.
void colorGridRedraw(Window grid, const Palette& palette);

}  // namespace loom
