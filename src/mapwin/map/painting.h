// Painting map windows, and asking for it. A window is always repainted whole: only the rows in view are
// drawn, and nothing shows until all is.
#pragma once

#include <string>

#include "mapwin/map/place.h"
#include "platform/drawing/dc.h"
#include "platform/windows/window_handle.h"

namespace loom {

void mapPaintWindow(Window window, Dc dc);
/// The flowlines of a map, without the marks, on the map's client area.
void mapPaintFlowlines(Dc dc, IconId map);

/// While it lives, maps are painted for paper: plainly, in the print fonts, black on white.
class MapPrintScope {
public:
    MapPrintScope();
    MapPrintScope(const MapPrintScope&) = delete;
    MapPrintScope& operator=(const MapPrintScope&) = delete;
    ~MapPrintScope();

private:
    bool was_;
};
struct MapLevel {
    int depth = 1;
    ChildList pane = ChildList::Main;  ///< Of the nearest Framework, from which the levels count.
};
MapLevel mapIconLevel(IconId map, ChildList list);
/// "Level 2", "Entry: Level 1" and so on.
std::string mapLevelLabel(IconId map, ChildList list);

// These do nothing while the window is closed.

/// The icon looks different, or was selected or deselected. Also for an icon of a library.
void mapRedrawIcon(IconId icon);
/// Its title, its branch or its place has changed as well. Call it before unlinking, and after linking.
void mapInvalidateIcon(IconId icon);
/// Anything on the flowlines of the map has changed.
void mapInvalidateMap(IconId map);

/// Leaves the picture of one icon out while it is being dragged; the null id brings it back.
void mapHideIcon(IconId icon);

}  // namespace loom
