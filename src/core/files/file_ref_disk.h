#pragma once

// What only the disk can tell about a file reference. A relative reference, a bare name included, starts
// at the folder of the current course file (see host.h), or at the current folder when there is none.

#include "core/files/file_ref.h"

namespace loom {

/// Creates an empty file in the temporary folder.
Result<FileRef> fileRefNewTemp();

/// Empty for an empty or memory reference; a URL as it is.
std::string fileRefGetAbsolutePath(const FileRef& ref);

/// The UTF-8 path for choosers, titles, drivers and other programs.
std::string fileRefGetHostPath(const FileRef& ref);
/// The path for alerts, dialog fields and the trace (code page), as `pathForPeople` shows it.
std::string fileRefForPeople(const FileRef& ref);

/// `fileRefResolve` against the current course file.
void fileRefResolveAgainstDefault(FileRef& ref);

/// Spells an absolute path to something that exists as the disk does.
void fileRefExpandLong(FileRef& ref);

/// A folder's own name, or the name of the folder that holds a file; empty at the root.
std::string fileRefFolderName(const FileRef& ref);

/// Free bytes on its volume, at most `kMaxDiskFree`; 0 when the volume does not answer.
int32_t fileRefDiskFree(const FileRef& ref);
inline constexpr int32_t kMaxDiskFree = 2147483645;

/// 0 when the volume does not answer.
int32_t fileRefClusterSize(const FileRef& ref);

/// True for a memory file, and for a path whose volume exists and can hold its name.
bool fileRefIsUsable(const FileRef& ref);

/// Whether the extension is exactly "lnk".
bool fileRefIsShortcut(const FileRef& ref);

/// Turns a shortcut into its target; anything else stays. A shortcut is a symbolic link:
/// `Error::LibraryNotFound` when it is none or leads nowhere.
Error fileRefResolveShortcut(FileRef& ref);

/// Resolves a shortcut, and gives a folder the form of `fileRefFolderToPath`.
Error fileRefResolveEntry(FileRef& ref);

/// Makes the whole absolute path the folder part; `Error::WrongFileType` when it names no folder.
Error fileRefFolderToPath(FileRef& ref);

/// Whether it is the entry "." or ".." of a folder.
bool fileRefIsDotFolder(const FileRef& ref);

}  // namespace loom
