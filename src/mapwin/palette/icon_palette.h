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
/// On a screen less than 400 pixels high the palette is compact: its flags and colour chips lie in a
/// second window below the first.
bool screenIsSmall();
/// Where the workspace beside the palette begins.
int iconPaletteFreeLeft();
Window iconPaletteWindow();
/// The palette window that shows the button, and the one that shows the chips.
Window iconPaletteWindowOf(PaletteItem item);
Window iconPaletteChipWindow();
bool iconPaletteIsWindow(Window window);
void paletteShowAll(bool show);
/// A flag that stands on a flowline is missing from the palette.
void iconPaletteUpdateFlags();

/// The name of a type of icon or of a flag, as the tips show it.
const std::string& iconPaletteTip(PaletteItem item);
/// The tip of an icon in a map or library: its type, or for a Sprite the name its plug-in gives its kind.
std::string iconPaletteTipOf(IconId icon);
Glyph iconPalettePicture(PaletteItem item);

// In the client area of the palette window that shows them.
Rect iconPaletteButtonRect(PaletteItem item);
Rect iconPaletteChipRect(IconColor color);
/// The place of the button there in the order of the tips.
std::optional<int> iconPaletteButtonAt(Window window, Point point);
/// Whether the point is among the colour chips.
bool iconPaletteColorAt(Window window, Point point);

}  // namespace loom
