// The courses that were used last, under File > Open and in the settings.
#pragma once

#include <optional>

#include "core/files/file_ref.h"
#include "toolkit/commands/command_ids.h"

namespace loom {

/// Lists them anew, with `used` first.
void menuUpdateRecentFiles(const std::optional<FileRef>& used);
/// For one of `kRecentFileCommands`. A file that does not open leads to the Open dialog.
void menuOpenRecent(Command command);

}  // namespace loom
