// Places on a flowline, and the lists that a map window shows.
#pragma once

#include <span>

#include "core/ids.h"
#include "storage/icons/icon_types.h"

namespace loom {

/// A gap in a child list. The main list of a branching icon is its branch.
struct MapPlace {
    IconId map;
    ChildList list = ChildList::Main;
    int position = 0;  ///< Before the icon at this place, from 1; one past the last icon appends.

    explicit operator bool() const { return map && position > 0; }
    MapPlace shifted(int by) const { return {map, list, position + by}; }
    bool sharesListWith(const MapPlace& other) const { return map == other.map && list == other.list; }
    bool isInBranch() const;
    friend bool operator==(const MapPlace&, const MapPlace&) = default;
};

/// The gap before a linked icon.
MapPlace mapPlaceOf(IconId icon);
MapPlace mapPlaceAtEnd(IconId map, ChildList list = ChildList::Main);

/// The entry and the exit list of a Framework, otherwise the main list.
std::span<const ChildList> mapShownLists(IconId map);
bool mapHasIcons(IconId map);
/// The list of its map's window in which an icon is shown; an attached icon counts by its parent.
ChildList mapListOfIcon(IconId icon);

/// Whether the icon is the root of a library or lies under it.
bool iconIsInLibrary(IconId icon);

}  // namespace loom
