#pragma once

// An icon's picture and title side by side, as lists and status lines show them.

#include "core/ids.h"
#include "platform/base/geometry.h"
#include "platform/drawing/dc_handle.h"
#include "toolkit/dialog/dialog_events.h"

namespace loom {

/// The part at the left where the picture goes, and what is left for the title.
Rect iconRowPicture(const Rect& row);
Rect iconRowTitle(const Rect& row);

/// In the context's text colour, over what is there. Nothing is drawn for an icon that does not exist.
void drawIconRow(Dc dc, const Rect& row, IconId icon);
/// The same under a title of the caller's.
void drawIconRow(Dc dc, const Rect& row, IconId icon, std::string_view title);
/// The same with the picture and the title where the caller wants them.
void drawIconRow(Dc dc, Point pictureCenter, const Rect& titleRect, IconId icon, std::string_view title);

// For owner-drawn lists.

inline constexpr int kIconRowHeight = 28;

/// Fills the entry, highlighted when it is selected, and chooses the text colour that goes with that.
void clearListRow(const DlgDrawing& row);
/// The same for an owner-drawn label.
void clearDrawnLabel(const DlgDrawing& label);
/// One line in the font of the titles, cut to fit.
void drawRowText(Dc dc, const Rect& rect, std::string_view text);

}  // namespace loom
