/*
 * Carries out operations on files and folders named by references. Most functions answer for a
 * memory file first, then turn the reference into an absolute path with `localPathOf` and hand it
 * to the platform layer; a reference that cannot be turned into a path ends the call with that
 * error. The checks build on one another: `fsPrepareRemovable` uses the volume and folder checks
 * before it creates anything, and `fsCanWrite` adds a folder check to `fsCanWriteInPlace`.
 */
#include "core/files/fs_paths.h"

#include "core/files/local_path.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

constexpr int kCurrentDrive = 0;
// The root folder's letter as a drive number counted from 1 for A; a root on C would give 3.
constexpr int kRootDrive = kRootFolder.front() - 'A' + 1;

Result<FileStatus> statusOf(const FileRef& ref) {
    const Result<std::string> path = localPathOf(ref);
    return path ? fileStatus(*path) : path.error();
}

// Resolves both names before anything is touched, so a bad target leaves the source alone. When
// both are bad, the source's error is returned.
Error applyToBoth(const FileRef& from, const FileRef& to,
                  Error (*operation)(std::string_view, std::string_view)) {
    const Result<std::string> source = localPathOf(from);
    if (!source) return source.error();
    const Result<std::string> target = localPathOf(to);
    return target ? operation(*source, *target) : target.error();
}

}  // namespace

bool fsSameFile(const FileRef& a, const FileRef& b) {
    // A memory file and a file on disk are never the same, so one memory reference is enough to
    // decide here.
    if (a.memory || b.memory) return a.memory == b.memory;
    const Result<std::string> one = localPathOf(a);
    const Result<std::string> other = localPathOf(b);
    return one && other && isSameFile(*one, *other);
}

Result<int64_t> fsSizeOfFile(const FileRef& ref) {
    if (ref.memory) return std::ssize(*ref.memory);
    const Result<FileStatus> status = statusOf(ref);
    if (!status) return status.error();
    if (status->isFolder) return Error::AccessDenied;
    return status->size;
}

Error fsCreate(const FileRef& ref) {
    if (ref.memory) return fileRefSetMemoryData(ref, {});
    const Result<std::string> path = localPathOf(ref);
    if (!path) return path.error();
    // The path is checked above because `fsMakeFolders` does not check the reference itself.
    // Folders made here remain even if the file then cannot be opened.
    if (const Error error = fsMakeFolders(ref); failed(error)) return error;
    // The opened file is a temporary, so it is closed again when the statement ends.
    return HostFile::open(*path, FileAccess::ReadWrite, FileCreation::CreateOrTruncate).error();
}

Error fsDelete(const FileRef& ref) {
    if (ref.memory) return Error::None;
    const Result<std::string> path = localPathOf(ref);
    return path ? removePath(*path) : path.error();
}

Error fsMove(const FileRef& from, const FileRef& to) { return applyToBoth(from, to, movePath); }

Result<FileRef> fsCreateReplacement(const FileRef& target) {
    const Result<std::string> path = localPathOf(target);
    // Passing `path` on in the failing case keeps its error for the return below.
    const Result<std::string> replacement = path ? createReplacementFile(*path) : path;
    if (!replacement) return replacement.error();
    return fileRefFromPath(*replacement);
}

Error fsReplace(const FileRef& replacement, const FileRef& target) {
    return applyToBoth(replacement, target, replaceFile);
}

Error fsMakeFolders(const FileRef& ref) {
    // Asked first, so that a missing disk is reported as such and not as a failure to make
    // folders.
    if (!fsVolumeReady(ref)) return Error::VolumeNotReady;
    return createFolders(localFolderOf(ref));
}

Error fsInUse(const FileRef& ref, bool countReadOnly) {
    if (ref.memory) return Error::None;
    const Result<std::string> path = localPathOf(ref);
    if (!path) return path.error();
    const FileUse use = fileUse(*path);
    const bool inUse = use == FileUse::Writing || (countReadOnly && use == FileUse::Reading);
    return inUse ? Error::SharingViolation : Error::None;
}

Error fsCheckMayTakePlace(const FileRef& target) {
    if (target.memory || !fsExists(target)) return Error::None;
    // Readers count too, since they would be left holding the old file just as a writer would.
    return fsInUse(target, true);
}

Error fsCanWrite(const FileRef& ref) {
    // A memory file returns here with `Error::None`, as it has no folder to check.
    if (const Error error = fsCanWriteInPlace(ref); failed(error) || ref.memory) return error;
    return checkFolderAcceptsFiles(localFolderOf(ref));
}

Error fsCanWriteInPlace(const FileRef& ref) {
    if (ref.memory) return Error::None;
    const Result<FileStatus> status = statusOf(ref);
    // A missing folder is reported as a missing file, so callers have one error to test for.
    if (!status) return status.error() == Error::PathNotFound ? Error::FileNotFound : status.error();
    return status->readOnly ? Error::AccessDenied : Error::None;
}

bool fsFolderRefusesFiles(const FileRef& ref) {
    if (ref.kind != FileRefKind::Path) return false;
    const Error error = checkFolderAcceptsFiles(localFolderOf(ref));
    // Other errors, such as a folder that does not exist, are not a refusal and give false.
    return error == Error::AccessDenied || error == Error::WriteProtected;
}

DriveType fsDriveType(const FileRef& ref) {
    if (ref.empty() || ref.kind != FileRefKind::Path) return DriveType::Unknown;
    return driveType(fileRefGetAbsolutePath(ref));
}

Error fsPrepareRemovable(const FileRef& ref, bool makeFolders, bool createFile) {
    if (fsDriveType(ref) != DriveType::Removable) return Error::None;
    if (!fsVolumeReady(ref)) return Error::VolumeNotReady;
    if (fsFolderRefusesFiles(ref)) return Error::DriveLocked;
    // Creating the file wins over `makeFolders`, because `fsCreate` makes the folders as well.
    if (createFile) return fsCreate(ref);
    return makeFolders ? fsMakeFolders(ref) : Error::None;
}

FileRef fsDriveCwd(int drive) {
    // Both numbers give the same current folder; any other drive gives an empty reference.
    return drive == kCurrentDrive || drive == kRootDrive ? fileRefFromFolder(currentFolder()) : FileRef();
}

Error fsSetCwd(const FileRef& ref) {
    if (ref.kind != FileRefKind::Path) return Error::BadFileName;
    // A bare file name has no folder part and so fails below instead of changing anything.
    const std::string folder = fileRefGetFolder(ref);
    return folder.empty() ? Error::FileNotFound : setCurrentFolder(folder);
}

FileRef fsModulePath() { return fileRefFromPath(programPath()); }
FileRef fsModuleFolder() { return fileRefWithName(fsModulePath(), ""); }

}  // namespace loom
