#include "core/files/file_ref_disk.h"

#include "core/files/fs_paths.h"
#include "core/files/host.h"
#include "core/text/strings.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

constexpr std::string_view kTemporaryPrefix = "untit";
constexpr std::string_view kShortcutExtension = "lnk";

Result<VolumeStatus> volumeOf(const FileRef& ref) {
    if (ref.kind != FileRefKind::Path) return Error::VolumeNotReady;
    return volumeStatus(fileRefGetAbsolutePath(ref));
}

}  // namespace

Result<FileRef> fileRefNewTemp() {
    const Result<std::string> path = createUniqueFile(userFolder(UserFolder::Temporary), kTemporaryPrefix);
    if (!path) return path.error();
    return fileRefFromPath(*path);
}

std::string fileRefGetAbsolutePath(const FileRef& ref) {
    if (ref.empty() || ref.kind != FileRefKind::Path) return ref.path;
    if (fileRefIsAbsolute(ref)) return absolutePath(ref.path);
    return absolutePath(ref.path, fileRefGetFolder(currentCourseFileRef().value_or(FileRef())));
}

std::string fileRefGetHostPath(const FileRef& ref) {
    return fileRefIsUrl(ref) ? toUtf8(ref.path) : pathForDisplay(fileRefGetAbsolutePath(ref));
}

std::string fileRefForPeople(const FileRef& ref) {
    return fileRefIsUrl(ref) ? ref.path : pathForPeople(fileRefGetAbsolutePath(ref));
}

void fileRefResolveAgainstDefault(FileRef& ref) {
    if (const std::optional<FileRef> course = currentCourseFileRef()) fileRefResolve(ref, *course);
}

void fileRefExpandLong(FileRef& ref) {
    if (fileRefIsAbsolute(ref) && fileStatus(ref.path)) ref = fileRefFromHost(fileRefGetHostPath(ref));
}

std::string fileRefFolderName(const FileRef& ref) {
    FileRef absolute = fileRefFromPath(fileRefGetAbsolutePath(ref));
    if (fsFileType(absolute) == FileType::Folder) absolute = fileRefFromFolder(absolute.path);
    std::string folder = fileRefGetFolder(absolute);
    if (!folder.empty()) folder.pop_back();
    return fileRefGetName(fileRefFromPath(folder));
}

int32_t fileRefDiskFree(const FileRef& ref) {
    return int32_t(std::min<uint64_t>(volumeOf(ref).valueOr({}).freeBytes, kMaxDiskFree));
}

int32_t fileRefClusterSize(const FileRef& ref) { return int32_t(volumeOf(ref).valueOr({}).clusterSize); }

bool fsVolumeReady(const FileRef& ref) { return bool(volumeOf(ref)); }

bool fileRefIsUsable(const FileRef& ref) {
    if (fileRefIsUrl(ref)) return false;
    const std::string name = fileRefGetName(ref);
    return name.empty() || nameToHost(name).size() <= volumeOf(ref).valueOr({}).longestName;
}

bool fileRefIsShortcut(const FileRef& ref) { return fileRefGetWholeExtension(ref) == kShortcutExtension; }

Error fileRefResolveShortcut(FileRef& ref) {
    if (fileRefIsUrl(ref) || !fileRefIsShortcut(ref)) return Error::None;
    const Result<std::string> target = linkTarget(fileRefGetAbsolutePath(ref));
    if (!target) return Error::LibraryNotFound;
    ref = fileRefFromPath(*target);
    return Error::None;
}

Error fileRefResolveEntry(FileRef& ref) {
    if (const Error error = fileRefResolveShortcut(ref); failed(error)) return error;
    return fsFileType(ref) == FileType::Folder ? fileRefFolderToPath(ref) : Error::None;
}

Error fileRefFolderToPath(FileRef& ref) {
    const std::string path = fileRefGetAbsolutePath(ref);
    if (path.empty() || !fileStatus(path).valueOr({}).isFolder) return Error::WrongFileType;
    ref = fileRefFromFolder(path);
    return Error::None;
}

bool fileRefIsDotFolder(const FileRef& ref) {
    const std::string name = fileRefGetName(ref);
    return name == "." || name == "..";
}

}  // namespace loom
