// The marks in their windows.
#pragma once

#include <optional>

#include "mapwin/map/marks.h"
#include "platform/drawing/dc.h"

namespace loom {

/// None when the mark is not set or the window of its flowline is closed.
Window mapMarkWindow(MapMark mark);
/// What its picture covers there; empty while it is not shown.
Rect mapMarkRect(MapMark mark);
void mapPaintMarks(Window window, Dc dc);
/// The flag at a point; the newer one when both are.
std::optional<MapMark> mapMarkHitTest(Window window, Point point);

/// Moves a mark to where an icon would go that is dropped there.
void mapMarkSetFromPoint(Window window, MapMark mark, Point point);

enum class HandStep : uint8_t { Up, Down, IntoBranch };
/// Opens the window that it comes to. Without a paste hand, puts one at the top of the active map.
void mapMovePasteHand(HandStep step);

}  // namespace loom
