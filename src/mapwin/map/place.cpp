/*
 * Works out where an icon stands in the child lists of its parent, and which of those lists a map
 * window shows.
 */
#include "mapwin/map/place.h"

#include <algorithm>

#include "storage/icons/icon_tree.h"

namespace loom {

bool MapPlace::isInBranch() const { return list == ChildList::Main && iconHasChildLists(map); }

MapPlace mapPlaceOf(IconId icon) {
    const IconId parent = iconParent(icon);
    return {parent, iconListOf(parent, icon), iconPosition(icon)};
}

// Positions count from 1, so a list of three icons gives 4 and an empty list gives 1.
MapPlace mapPlaceAtEnd(IconId map, ChildList list) { return {map, list, iconChildCount(map, list) + 1}; }

std::span<const ChildList> mapShownLists(IconId map) {
    static constexpr ChildList kPanes[] = {ChildList::Entry, ChildList::Exit};
    static constexpr ChildList kFlowline[] = {ChildList::Main};
    if (iconType(map) == IconType::Framework) return kPanes;
    return kFlowline;
}

bool mapHasIcons(IconId map) {
    return std::ranges::any_of(mapShownLists(map),
                               [map](ChildList list) { return bool(iconFirstChild(map, list)); });
}

ChildList mapListOfIcon(IconId icon) {
    // An attached icon has no place of its own on the flowline, so its parent's list is looked up
    // instead.
    if (iconIsAttached(icon)) icon = iconParent(icon);
    return iconListOf(iconParent(icon), icon);
}

bool iconIsInLibrary(IconId icon) { return icon && iconIsWithin(icon, libraryRoot(icon.file())); }

}  // namespace loom
