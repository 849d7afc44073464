// The picture of a single icon, in map windows and wherever else icons are shown.
#pragma once

#include "core/ids.h"
#include "graphics/glyphs/icon_glyphs.h"
#include "storage/icons/icon_types.h"

namespace loom {

/// In its colour and with its badges, greyed while it is empty. `at` is the middle of its top edge.
void mapDrawIconPicture(Dc dc, IconId icon, bool selected, Point at);
/// `at` is its centre.
void mapDrawIconCentered(Dc dc, IconId icon, bool selected, Point at);

/// The symbol above an attached icon: its response type, or the mark of a path. Centred on a line at `at`.
void mapDrawResponseSymbol(Dc dc, IconId attached, Point at);
/// The arrow under a response that tells where the flow goes next.
void mapDrawBranchArrow(Dc dc, IconId response, Point at);

/// An icon with its piece of flowline, its symbol and its arrow, in a square of 38 pixels.
void mapDrawIconWithBranch(Dc dc, IconId icon, Point corner = {});
/// Whether the flow goes on below the icon.
bool mapInteractionExits(IconId icon);

}  // namespace loom
