// Looking for files.

#include "core/files/fs_paths.h"
#include "core/files/host.h"
#include "core/files/local_path.h"
#include "core/settings/folders.h"
#include "core/text/strings.h"
#include "platform/system/paths.h"

namespace loom {

bool fsExists(const FileRef& ref) {
    const Result<std::string> path = localPathOf(ref);
    if (!path) return false;
    // A name with wildcards has no status of its own, so it goes through a search, where one match
    // of either kind, file or folder, is enough.
    const bool hasWildcards = strPBrk(fileRefGetName(ref), "*?") != kNotFound;
    return hasWildcards ? bool(fsFind(ref)) : bool(fileStatus(*path));
}

bool fsExistsEx(const FileRef& ref, bool relativeToCourse) {
    if (relativeToCourse || ref.empty() || ref.kind != FileRefKind::Path) return fsExists(ref);
    // Made absolute first, because `fsExists` would start a relative path at the course file's
    // folder.
    return fsExists(fileRefFromPath(absolutePath(ref.path)));
}

std::optional<FileRef> fsFindStandard(const FileRef& ref) {
    for (const FileRef& place : {currentCourseFileRef().value_or(FileRef()), moduleFolderRef(),
                                 windowsFolderRef(), systemFolderRef()}) {
        const std::string folder = fileRefGetFolder(place);
        FileRef candidate = fileRefWithFolder(ref, folder);
        // With no course file open the first folder is empty. The candidate would then be a bare
        // name, looked up in a place that is not on this list.
        if (!folder.empty() && fsExists(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<FileRef> fsFindInPathList(const FileRef& ref, std::string_view folders) {
    while (const std::optional<std::string_view> folder = strTok(folders, ";")) {
        FileRef candidate = fileRefWithFolder(ref, *folder);
        if (!fsExists(candidate)) continue;
        // A folder in the list may be relative, so the hit is resolved before it is handed out.
        fileRefResolveAgainstDefault(candidate);
        return candidate;
    }
    return std::nullopt;
}

Result<std::vector<FsMatch>> fsFind(const FileRef& ref, std::string_view pattern) {
    if (ref.kind != FileRefKind::Path || !fileRefIsUsable(ref)) return Error::BadFileName;
    // The reference `art\*.bmp` without a pattern searches for "*.bmp", and `art\` for "*.*".
    std::string wanted = pattern.empty() ? fileRefGetName(ref) : std::string(pattern);
    if (wanted.empty()) wanted = "*.*";

    std::vector<FsMatch> matches;
    // A folder that cannot be listed counts as empty, so it too ends in `Error::FileNotFound`.
    for (const FolderEntry& entry : listFolder(localFolderOf(ref), wanted).valueOr({})) {
        matches.push_back({fileRefWithName(ref, entry.name), entry.status.isFolder});
    }
    if (matches.empty()) return Error::FileNotFound;
    return matches;
}

}  // namespace loom
