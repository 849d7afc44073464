#pragma once

// Files, folders and volumes by their paths (see paths.h).

#include <string>
#include <string_view>
#include <vector>

#include "platform/system/host_file.h"

namespace loom {

/// `Error::FileNotFound` for a missing file, `Error::PathNotFound` when its folder is missing too.
Result<FileStatus> fileStatus(std::string_view path);

/// True when both exist and are one file, also through links.
bool isSameFile(std::string_view path, std::string_view otherPath);

enum class FileUse : uint8_t { None, Reading, Writing };

/// What the open `HostFile`s of all processes, this one included, are doing with the file.
FileUse fileUse(std::string_view path);

/// Removes a file that nobody has open, or an empty folder.
Error removePath(std::string_view path);

/// Renames or moves a folder, or a file that nobody has open. `Error::AlreadyExists` when `to` is taken.
Error movePath(std::string_view from, std::string_view to);

/// Puts the file `from` in the place of `to`, on the same volume, in one step that survives a crash.
/// Either may be open. An existing `to` passes on its permissions, and a link to it stays a link. Only a file
/// is replaced: `Error::AccessDenied` for a folder, a pipe, a device or a socket, and `Error::PathNotFound`
/// for a link that leads round in a circle.
Error replaceFile(std::string_view from, std::string_view to);

/// Creates an empty file with an unused name that starts with `prefix`, and gives its path.
Result<std::string> createUniqueFile(std::string_view folder, std::string_view prefix);

/// Creates a folder that only this user can enter, with an unused name that starts with `prefix` followed by
/// this process's id, and gives its path.
Result<std::string> createPrivateFolder(std::string_view folder, std::string_view prefix);
/// Removes, with the files in them, the folders in `folder` that `createPrivateFolder` made with `prefix` for
/// a process that no longer runs. Nothing else is touched, and a folder that holds more than files stays.
void removeLeftBehindFolders(std::string_view folder, std::string_view prefix);

/// The same as `createUniqueFile`, in a place from which `replaceFile` can put it over `path`; the same
/// errors as `replaceFile` when `path` is nothing that it replaces.
Result<std::string> createReplacementFile(std::string_view path);

/// The path that a symbolic link finally leads to; `Error::WrongFileType` for anything but a link.
Result<std::string> linkTarget(std::string_view path);

/// Creates the folder and all missing ones above it.
Error createFolders(std::string_view folder);

Error setCurrentFolder(std::string_view folder);

/// `Error::None` when a new file can be made in the folder, else why not.
Error checkFolderAcceptsFiles(std::string_view folder);

struct FolderEntry {
    std::string name;
    FileStatus status;
};

/// The entries whose names match the pattern, in the order of their names without regard to case. Every
/// folder but the root begins with "." and "..".
Result<std::vector<FolderEntry>> listFolder(std::string_view folder, std::string_view pattern = "*");

/// "*" stands for any run of characters and "?" for one; case does not count. A final ".*" also matches
/// a name without an extension.
bool fileNameMatches(std::string_view name, std::string_view pattern);

/// Scripts see these numbers.
enum class DriveType : uint8_t { Unknown = 0, Missing = 1, Removable = 2, Fixed = 3, Remote = 4, Disc = 5 };

struct VolumeStatus {
    uint64_t freeBytes = 0;  ///< What this user may still fill.
    uint32_t clusterSize = 0;
    uint32_t longestName = 0;
};

/// Of the volume that holds the path, or would hold it once it is made.
Result<VolumeStatus> volumeStatus(std::string_view path);
DriveType driveType(std::string_view path);

/// The folder at which the volume that holds the path begins (C:\home\ for a disk mounted at /home),
/// as alerts about its space name it; the root folder when that cannot be told.
std::string volumeFolder(std::string_view path);

}  // namespace loom
