#pragma once

// While a full-screen presentation pushes the maximised main window's caption off the screen, the left
// end of its menu bar carries the caption's system menu, so that the window can still be restored, moved,
// sized or closed.

#include "platform/controls/menu.h"

namespace loom {

/// Puts the item into the main window's menu bar, or takes it out, as the window's placement now asks.
void sysMenuFollowPlacement();
bool sysMenuInBar();
/// Brings the item's menu up to date when it is about to open; false for any other menu.
bool sysMenuUpdate(Menu popup);
void sysMenuTerm();

}  // namespace loom
