// Every drag of an icon or a flag, from the palette, a map or a library. The icon palette holds the mouse
// meanwhile, and the window under the point of release decides what the drop does.
#pragma once

#include "mapwin/palette/icon_palette.h"

namespace loom {

/// A flag leaves the flowline at once.
void iconPaletteBeginDrag(PaletteItem item);
/// Of an icon that a map or library window shows.
void iconPaletteBeginDrag(IconId icon);
/// Of a knowledge object from its palette, which a map window puts in at the point of the drop.
void iconPaletteBeginModelDrag(const std::string& model, const Bitmap& picture);

// For the palette's procedure; points are on the screen.
/// Selects the icon to which a drop would relink the dragged one.
void iconPaletteTrackLinkTarget(Point point);
void iconPaletteDrop(Point point, bool ctrlHeld);
void iconDragCancel();
/// True while that button's flag or icon is being dragged from the palette.
bool iconDragIsFrom(PaletteItem item);

}  // namespace loom
