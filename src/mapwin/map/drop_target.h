// What it means to drop an icon on a point of a map window.
#pragma once

#include "mapwin/map/place.h"
#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"

namespace loom {

struct DropTarget {
    /// None when the dropped icon is to stay where it is.
    MapPlace place{};
    /// A Motion, Erase or Navigate icon that is to act on the dropped icon; see `mapAssignTarget`.
    IconId actor{};
    /// A locked Knowledge Object that has turned the drop away. A new icon is given the place behind it.
    IconId refusedBy{};
};

/// Changes nothing. `dropped` is null for a new icon and for a mark. Ctrl means the front of a container and
/// Shift the exit pane of a Framework.
DropTarget mapDropTarget(Window window, Point point, IconId dropped = {});
/// Tells the author when the target has turned the drop away.
void mapExplainRefusal(const DropTarget& target);

/// Makes `dropped` the object of a Motion icon or the destination of a Navigate icon, or has an Erase icon
/// erase it; of a Map, everything in it.
void mapAssignTarget(IconId actor, IconId dropped);

}  // namespace loom
