// The shortcut menus of a map window.
#pragma once

#include "core/ids.h"
#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"
#include "toolkit/commands/command_ids.h"

namespace loom {

/// The two shortcuts that the map window serves itself.
inline constexpr int kPreviewShortcut = 5001;
inline constexpr int kScrollbarsShortcut = 5015;

struct MapPopupRequest {
    Window window;
    Point point;  ///< In its client area.
    IconId icon;  ///< None over empty space.
    bool showsPasteHand = false;
};

/// Shows the menu. The choice is posted to the window as a `Msg::Command` with the shortcut's number.
void popmenuTrack(const MapPopupRequest& request);
/// The command that a shortcut stands for; `None` for any other number.
Command popmenuCommandId(int shortcut);

}  // namespace loom
