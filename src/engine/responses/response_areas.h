#pragma once

// Where a response is on the screen: finding its area, choosing one for a new response, and showing areas to
// the author.

#include <optional>

#include "engine/presentation/presentation_window.h"
#include "graphics/display/display_object.h"
#include "storage/icons/icon_properties.h"

namespace loom {

/// Of a Text Entry the field, and of a Hot Object its object; all zero while there is none. Nothing for an
/// icon that is no response.
std::optional<Rect> respAreaGet(IconId response);
/// Where the author has put it.
void respAreaStore(IconId response, const Rect& area);

// These do nothing unless expressions give the area.

/// Moves the response's button and match mark with it.
void respAreaRecompute(IconId response);
/// Recomputes it now, and whenever one of the expressions changes.
void respAreaTrack(IconId response);
void respAreaUntrack(IconId response);

/// Gives a response an area that is clear of the others. One that has an area keeps its size.
void exButtonFitArea(IconId response, bool useButtonSize);
/// The first place from `wanted` on, diagonally, that no button or area covers exactly.
Rect exFreeButtonPlace(IconId icon, const Rect& wanted);

/// Inverts a Hot Spot's area or a Hot Object's objects in the window; a second call takes that back.
void respInvertHighlight(IconId response);

// For the author, while the piece is paused.

/// Without an icon, those of the current one.
void exShowResponseAreas(ShownAreas::Mode mode, IconId icon = {});
ShownAreas exShownAreas();
/// For a new run: no object is touched.
void exForgetShownAreas();

/// The dotted frame that stands for a Hot Spot or a Target Area.
void exAreaObjectCreate(IconId response);
DisplayObjectPtr makeBlankAreaObject();

}  // namespace loom
