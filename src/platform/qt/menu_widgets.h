#pragma once

// Between menus and the widgets that show them.

#include "platform/controls/menu.h"

namespace loom {

/// Brings the menu bar that shows a menu, if there is one, up to date.
void refreshMenuBar(Menu menu);
/// Takes a menu off the window that has it as its bar.
void detachMenuBar(Menu menu);

/// Notes which window has a menu as its bar.
void setMenuBarWindow(Menu menu, Window window);
Window menuBarWindow(Menu menu);

/// Sends `Msg::InitMenu` or `Msg::InitMenuPopup`.
void announceMenu(Window owner, Msg id, Menu menu);

}  // namespace loom
