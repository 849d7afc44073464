// Text > Font. It lists every font while they fit on the screen; otherwise the ones that were used last, and
// "Other".
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/controls/menu.h"
#include "toolkit/commands/command_ids.h"

namespace loom {

/// Fills `list`, which is the font menu from now on. `rows` is how many entries the screen can show.
void menuFontsChanged(Menu list, std::span<const std::string> installed, int rows);
/// Keeps the recently used fonts for the next start.
void menuSaveFontList();

/// Puts a font first among the recently used ones, adding it if need be.
void menuFontToTop(std::string_view name);
/// The font of one of `kFontCommands`, which counts as a use of it; empty when there is none.
std::string menuFontName(Command command);

}  // namespace loom
