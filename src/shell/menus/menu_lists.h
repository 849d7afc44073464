// The lists that are made anew at each update of the menus.
#pragma once

#include <string_view>
#include <vector>

#include "platform/controls/menu.h"
#include "shell/commands/authoring_state.h"
#include "toolkit/commands/command_ids.h"

namespace loom {

void fontMenuUpdate(Menu list, std::string_view currentFont);
void sizeMenuUpdate(Menu list, const TextStyleState& text);
/// The point size of one of `kSizeCommands`.
int menuSizeValue(Command command);

void windowListUpdate(Menu list, WindowType type, CommandRange commands);
/// In the order of that list.
std::vector<Window> menuListedWindows(WindowType type);
void libraryMenuUpdate(Menu list);

}  // namespace loom
