#pragma once

// Menu replacements: the settings bind a command of the menus to a program, which runs in its place.

#include <optional>
#include <string>

namespace loom {

/// Reads the [MenuReplace] section: each key a command number, each value the path of a program. Entries
/// whose file does not exist are left out.
void menuReplaceLoad();
void menuReplaceClear();

/// The program of the last entry for the command.
std::optional<std::string> menuReplaceFind(int command);

}  // namespace loom
