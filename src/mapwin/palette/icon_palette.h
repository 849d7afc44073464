// The strip at the left of the main window, from which icons and flags are dragged and icons are coloured.
#pragma once

#include <optional>
#include <variant>

#include "graphics/glyphs/glyphs.h"
#include "mapwin/map/marks.h"
#include "storage/icons/icon_options.h"

namespace loom {

/// A new icon, or one of the two flags.
using PaletteItem = std::variant<IconType, MapMark>;

/// Needs the main window. False when it fails.
bool iconPaletteCreate();
void iconPaletteShutdown();
Window iconPaletteWindow();
void paletteShowAll(bool show);
/// A flag that stands on a flowline is missing from the palette.
void iconPaletteUpdateFlags();

/// The name of a type of icon or of a flag, as the tips show it.
const std::string& iconPaletteTip(PaletteItem item);
/// The tip of an icon in a map or library: its type, or for a Sprite the name its plug-in gives its kind.
std::string iconPaletteTipOf(IconId icon);
Glyph iconPalettePicture(PaletteItem item);

// In the palette's client area.
Rect iconPaletteButtonRect(PaletteItem item);
Rect iconPaletteChipRect(IconColor color);
/// The place of the button there, counted from the top.
std::optional<int> iconPaletteButtonAt(Point point);
/// Whether the point is among the colour chips.
bool iconPaletteColorAt(Point point);

}  // namespace loom
