// Putting new icons on a flowline.
#pragma once

#include "mapwin/map/place.h"
#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"

namespace loom {

struct InsertRequest {
    IconType type = IconType::Free;
    IconId existing{};  ///< An unlinked icon to take in place of a new one.
    bool undoable = true;
    bool askResponseType = true;
};

struct InsertedIcon {
    IconId icon{};  ///< Null after a failure, which has been reported.
    /// It is the first response of its Interaction, and the author was not asked for its type.
    bool needsResponseType = false;

    explicit operator bool() const { return bool(icon); }
};

/// Links the icon, fits it to its parent, selects it and opens the editor on its title. A branching icon
/// that comes into a branch is wrapped in a new Map.
InsertedIcon mapInsertNewIcon(const MapPlace& place, const InsertRequest& request);
/// Nothing is inserted, and nothing said, when no window shows the paste hand.
InsertedIcon mapInsertIconAtPasteHand(const InsertRequest& request);
/// For a drag from the icon palette.
InsertedIcon mapDropNewIcon(Window window, IconType type, Point point);

/// Only creates and links an icon with its defaults; null after a failure, which has been reported.
IconId mapCreateIconInList(const MapPlace& place, IconType type);
/// Whether an icon of that type can only come to the place inside a Map.
bool mapNeedsWrapping(IconType type, const MapPlace& place);

void iconApplyNewDefaults(IconId icon);

}  // namespace loom
