#pragma once

// Files and folders by their references. A relative reference starts at the folder of the current course
// file; one that `fileRefIsUsable` rejects gives `Error::BadFileName`.

#include <optional>
#include <vector>

#include "core/files/file_ref_disk.h"
#include "platform/system/file_system.h"

namespace loom {

/// Whether a file or folder is there. The name may hold wildcards.
bool fsExists(const FileRef& ref);
/// Without `relativeToCourse` a relative reference starts at the current folder.
bool fsExistsEx(const FileRef& ref, bool relativeToCourse);

/// Whether both exist and are one file, however they are spelt.
bool fsSameFile(const FileRef& a, const FileRef& b);

Result<int64_t> fsSizeOfFile(const FileRef& ref);

/// Makes the file, and its missing folders, or empties it. A file that is open is left as it is.
Error fsCreate(const FileRef& ref);

/// Removes a file that is not open, or an empty folder.
Error fsDelete(const FileRef& ref);

/// Renames or moves something that is not open; never overwrites.
Error fsMove(const FileRef& from, const FileRef& to);

/// Creates an empty file beside `target`, to be filled and handed to `fsReplace`.
Result<FileRef> fsCreateReplacement(const FileRef& target);

/// Puts one file in the place of another in one step that survives a crash. It does not ask whether the
/// target is in use, since the caller usually has it open.
Error fsReplace(const FileRef& replacement, const FileRef& target);

/// Makes the missing folders of the reference's folder part.
Error fsMakeFolders(const FileRef& ref);

/// `Error::SharingViolation` when a running copy of the program, this one included, has the file open
/// for writing, or with `countReadOnly` has it open at all.
Error fsInUse(const FileRef& ref, bool countReadOnly);

/// `Error::SharingViolation` when a file that is to take `target`'s place through `fsReplace` would take
/// it from a program, this one included, that has `target` open: that program would go on with a file
/// that nobody can find again, and its work would be lost.
Error fsCheckMayTakePlace(const FileRef& target);

/// `Error::None` when the file exists, is not read-only and lies in a folder that takes new files;
/// `Error::FileNotFound` when it is missing.
Error fsCanWrite(const FileRef& ref);

/// `fsCanWrite` of the file alone, which can be written in place although its folder takes no new files.
Error fsCanWriteInPlace(const FileRef& ref);

/// True when the reference's folder refuses new files for want of permission or because the disk is
/// write-protected.
bool fsFolderRefusesFiles(const FileRef& ref);

bool fsVolumeReady(const FileRef& ref);
DriveType fsDriveType(const FileRef& ref);

/// On a removable drive, checks that it is there and takes files, then makes what is asked for. On any
/// other drive it does nothing.
Error fsPrepareRemovable(const FileRef& ref, bool makeFolders, bool createFile);

/// The current folder of a drive (0 the current one, 1 A, ...); empty when there is no such drive.
FileRef fsDriveCwd(int drive = 0);
/// Makes the reference's folder part the current folder.
Error fsSetCwd(const FileRef& ref);

/// The program's own file, and its folder.
FileRef fsModulePath();
FileRef fsModuleFolder();

/// Looks for the reference's name beside the course file, then in the program's, the settings and the
/// system's library folder.
std::optional<FileRef> fsFindStandard(const FileRef& ref);

/// Looks for the reference's name in each of the folders, which are separated by ";".
std::optional<FileRef> fsFindInPathList(const FileRef& ref, std::string_view folders);

struct FsMatch {
    FileRef ref;  ///< The folder that was searched, and the name found.
    bool isFolder = false;
};

/// A whole directory search: what matches the pattern in the reference's folder part, "." and ".."
/// included. `Error::FileNotFound` when nothing does. Without a pattern the reference's name is the
/// pattern, or else "*.*".
Result<std::vector<FsMatch>> fsFind(const FileRef& ref, std::string_view pattern = {});

/// Scripts see these numbers.
enum class FileType : uint8_t {
    Missing = 0,  ///< Also an unusable name and a drive root.
    Folder = 1,
    Course = 2,
    PackagedCourse = 3,
    Model = 4,
    Sound = 5,
    Movie = 6,
    CodeLibrary = 8,
    Text = 9,
    Program = 10,
    Other = 11,
    Library = 12,
    PackagedLibrary = 13,
    Image = 14,
    PlugIn = 15,
};

FileType fsFileType(const FileRef& ref);

/// By the extension alone, whether or not there is such a file.
FileType fileRefTypeOfName(const FileRef& ref);

}  // namespace loom
