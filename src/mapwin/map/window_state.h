// Inside this folder only: what an open map window remembers.
#pragma once

#include <unordered_map>

#include "core/ids.h"
#include "platform/base/geometry.h"
#include "platform/windows/message.h"

namespace loom {

inline constexpr std::string_view kMapWindowClass = "CLX_MAP_CLASS";

struct MapWindowState {
    Window window;
    IconId map;
    Point offset{};
    Size content{};  ///< As last measured.
    int wheelRest = 0;
    /// The scroll bars and the title editor must follow before the window is painted.
    bool layoutChanged = true;
    /// Of the branches that have been scrolled.
    std::unordered_map<IconId, int> firstColumns{};
};

/// Null while the map's window is closed.
MapWindowState* mapWindowState(IconId map);

Answer mapWindowProc(const Message& message);
void mapStoreWindowRect(Window window);
/// The client area of the map's window, or the one that it would open with.
Size mapClientSize(IconId map);

}  // namespace loom
