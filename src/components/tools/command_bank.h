#pragma once

// The command bank: the course files, packaged courses and programs (files with an execute bit, or named as
// programs) of the Commands folder, four levels deep, that the Commands menu lists with command identifiers
// from 6000.

#include <functional>
#include <string>
#include <vector>

#include "platform/base/error.h"

namespace loom {

struct CommandBankEntry {
    std::string path;   ///< Full path, in the drive form.
    std::string name;   ///< A folder's name, or a file's name without its extension.
    int commandId = 0;  ///< Of a command; 0 for a folder.
    bool folder = false;
    std::vector<CommandBankEntry> children;
};

/// Scans the Commands folder anew; the first command gets 6000. Stops at the end of the range.
/// `Error::PathNotFound` when the folder is not there, `Error::WrongFileType` when its name is another
/// file's.
Error cmdBankScan();

/// The Commands folder itself, with what the last scan found below it.
const CommandBankEntry& cmdBankRoot();

/// The command of a menu identifier; null when none.
const CommandBankEntry* cmdBankFindByMenuId(int commandId);

/// The menu identifier of the first command with that display name, so that a tool started by name is known
/// as the same command as the menu's; 0 when none. A folder's own commands come before those of its
/// subfolders, and the subfolders follow in their order.
int cmdBankFindByName(std::string_view name);

/// Starts the program, course or packaged course of a command. Filled by the tool launcher.
using CommandLauncher = std::function<Error(const std::string& path)>;
void cmdBankSetLauncher(CommandLauncher launcher);

/// Runs the command of a menu identifier through the launcher.
Error cmdBankLaunch(int commandId);

}  // namespace loom
