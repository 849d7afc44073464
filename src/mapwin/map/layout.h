// Where everything lies in a map window, in its client coordinates. Nothing of it is stored: each position
// follows from the icon tree and the window's scrolling.
#pragma once

#include <optional>
#include <vector>

#include "graphics/ui_fonts.h"
#include "mapwin/map/metrics.h"
#include "mapwin/map/place.h"

namespace loom {

// ---- Panes

/// Added to every position in the map's window: zero or negative.
Point mapScrollOffset(IconId map);
/// The pane in which a list is shown.
Rect mapListRect(IconId map, ChildList list);
/// The list of the pane at that height, or else the last one.
ChildList mapListAt(IconId map, int y);

/// The top of a Framework's exit pane.
int mapDivider(IconId framework);
void mapSetDivider(IconId framework, int y);
Rect mapDividerHandle(IconId framework);

// ---- Rows

/// An icon that stands on the flowline itself, with its branch.
struct MapRow {
    IconId icon;
    Point at;       ///< Where the flowline meets the top of the picture.
    int start = 0;  ///< Where the row above ends.
    int end = 0;
};

Point mapFlowlineStart(IconId map, ChildList list);
std::vector<MapRow> mapRows(IconId map, ChildList list);
/// Of an attached icon, the row of its parent. Takes as long as `mapRows`.
MapRow mapRowOf(IconId icon);
/// How many times rows were laid out anew: once after each change to the files, for each list asked about.
uint64_t mapRowLayouts();

// ---- Icons

/// Where the top of its picture is; nothing for an attached icon that is scrolled out of its branch.
std::optional<Point> mapIconPoint(IconId icon);
Rect mapPictureRect(IconId icon, Point at);
/// Where the flowline leaves the picture.
int mapPictureBottom(IconId icon, Point at);

UiFont mapTitleFont(IconId icon);
int mapIconTitleWidth(IconId icon);
int mapTitleWidthLimit(IconId icon);
/// The title beside the picture of a row, as far as it is shown.
Rect mapTitleRect(const MapRow& row);

/// What a window must hold to show all of the map.
Size mapContentSize(IconId map);

}  // namespace loom
