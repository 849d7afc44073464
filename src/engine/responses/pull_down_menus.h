#pragma once

// What the piece's menu bar holds: a File menu with Quit, and a menu for each interaction that has Pull-down
// Menu responses in force.

#include <vector>

#include "core/ids.h"
#include "core/input/key_codes.h"

namespace loom {

class RuntimeModule;

RuntimeModule& menuBarModule();

enum class MenuItems : bool { PerpetualOnly, All };

/// Adds the interaction's menu, or fills the one that it has anew. A menu without items is removed.
void exMenuAddIcon(IconId interaction, MenuItems which = MenuItems::All);
void exMenuRemoveIcon(IconId interaction);
bool exMenuHasIcon(IconId interaction);
/// The interactions that have a menu, from left to right.
std::vector<IconId> exMenuIcons();

void exMenuEnableItem(IconId response, bool enabled);
/// Gives the response's item its present caption, or takes it out of the menu.
void exMenuRefreshItem(IconId response);
void exMenuRemoveItem(IconId response);

/// With `overlay` the bar covers the top of the window, which otherwise grows for it. With `quiet` the choice
/// is only noted.
void exMenuBarShow(bool shown, bool overlay, bool quiet = false);

/// Chooses the enabled item that has this key; false when there is none.
bool exMenuShortcut(KeyCode key);

inline constexpr KeyCode kQuitKey = kKeyCtrl | 'Q';
void exMenuChooseQuit();

}  // namespace loom
