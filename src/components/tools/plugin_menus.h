#pragma once

// The menus that plug-ins and the Commands folder fill: the tool submenus of Zorbs and the Commands menu.

namespace loom {

/// At start-up, once plug-in hosting runs.
void menuBuildZorbMenus();

/// Scans the Commands folder and fills the Commands menu anew; the number of entries.
int menuRebuildCommands();

/// Whether the last rebuild found any command.
bool menuCommandsHaveEntries();

}  // namespace loom
