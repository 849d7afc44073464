#pragma once

// Finding plug-in files in a folder tree.

#include <functional>
#include <string>
#include <string_view>

#include "platform/system/host_file.h"

namespace loom {

/// Depth of the plug-in folder tree below the plug-in folder.
inline constexpr int kPluginFolderDepth = 5;

/// Whether a file name ends in ".z32", in either case.
bool isPluginFileName(std::string_view name);

/// A file's last-write time as the registry keeps it and hands it to plug-ins: 100-nanosecond intervals
/// since the start of 1601.
int64_t kovFileTime(const FileStatus& status);

/// Calls `fn` with the path and status of every plug-in file in the folder and the folders below it, down to
/// `depth` levels. Links are followed, and a shortcut is found at the path it leads to; a folder met before
/// (the same device and inode) is not walked again.
/// A non-zero answer of `fn` ends the walk and is returned. The path of a plug-in file is a walk of that
/// file.
int walkPluginFolder(std::string_view folder, int depth,
                     const std::function<int(const std::string& path, const FileStatus& status)>& fn);

}  // namespace loom
