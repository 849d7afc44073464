#pragma once

// An icon's picture and title side by side, as lists and status lines show them.

#include "core/ids.h"
#include "platform/base/geometry.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

/// The part at the left where the picture goes, and what is left for the title.
Rect iconRowPicture(const Rect& row);
Rect iconRowTitle(const Rect& row);

/// In the context's text colour, over what is there. Nothing is drawn for an icon that does not exist.
void drawIconRow(Dc dc, const Rect& row, IconId icon);

}  // namespace loom
