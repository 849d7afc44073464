/*
 * Walks a folder tree depth first and hands plug-in files to a callback. Each listed entry is
 * first swapped for the target of its shortcut, if it is one, and then either entered as a folder
 * or tested by name. A non-zero answer from the callback passes up unchanged through the levels of
 * recursion, while a folder that cannot be listed counts as empty.
 */
#include "components/registry/folder_walk.h"

#include <set>
#include <utility>

#include "core/files/file_ref.h"
#include "core/files/file_ref_disk.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

constexpr std::string_view kPluginExtension = ".z32";

/// A shortcut stands for what it leads to, which is then found where it lies; one that leads nowhere stays
/// a file of its own.
void followShortcut(std::string& path, FileStatus& status) {
    // Path and status are replaced together, and only once the target's status has been read, so
    // after a failed step they still describe the same file.
    FileRef ref = fileRefFromPath(path);
    if (!fileRefIsShortcut(ref) || failed(fileRefResolveShortcut(ref))) return;
    const std::string target = fileRefGetAbsolutePath(ref);
    const Result<FileStatus> found = fileStatus(target);
    if (!found) return;
    path = target;
    status = *found;
}

struct Walk {
    const std::function<int(const std::string&, const FileStatus&)>& fn;
    // Shared by the whole recursion, so a link back to a folder higher up ends there.
    std::set<std::pair<uint64_t, uint64_t>> visited;

    int folder(const std::string& path, const FileStatus& status, int depth) {
        if (!visited.insert({status.identity.device, status.identity.node}).second) return 0;
        const Result<std::vector<FolderEntry>> entries = listFolder(path);
        if (!entries) return 0;
        for (const FolderEntry& entry : *entries) {
            if (entry.name == "." || entry.name == "..") continue;
            // Plain joining works because both callers pass the folder with its trailing
            // separator.
            std::string inner = path + entry.name;
            FileStatus status = entry.status;
            followShortcut(inner, status);
            if (status.isFolder) {
                // The depth counts the levels still allowed below this folder: at 0 its own files
                // are still offered, but its subfolders are skipped.
                if (depth <= 0) continue;
                if (const int stop = folder(withTrailingSeparator(inner), status, depth - 1)) return stop;
            } else if (isPluginFileName(inner.substr(findLastPathSeparator(inner) + 1))) {
                if (const int stop = fn(inner, status)) return stop;
            }
        }
        return 0;
    }
};

}  // namespace

bool isPluginFileName(std::string_view name) {
    // Keeps the subtraction below from wrapping round on names shorter than four bytes.
    if (name.size() < kPluginExtension.size()) return false;
    const std::string_view tail = name.substr(name.size() - kPluginExtension.size());
    return tail[0] == '.' && (tail[1] == 'z' || tail[1] == 'Z') && tail[2] == '3' && tail[3] == '2';
}

int64_t kovFileTime(const FileStatus& status) {
    constexpr int64_t kSecondsFrom1601To1970 = 11'644'473'600;
    constexpr int64_t kIntervalsPerSecond = 10'000'000;
    constexpr int32_t kNanosecondsPerInterval = 100;
    // One second and 250 nanoseconds after the start of 1970 gives 11,644,473,601 * 10,000,000 + 2
    // = 116,444,736,010,000,002; the odd 50 nanoseconds are cut off.
    return (status.modified + kSecondsFrom1601To1970) * kIntervalsPerSecond +
           status.modifiedNanoseconds / kNanosecondsPerInterval;
}

int walkPluginFolder(std::string_view folder, int depth,
                     const std::function<int(const std::string&, const FileStatus&)>& fn) {
    // A path that names a plug-in file is a walk of that one file.
    if (const Result<FileStatus> file = fileStatus(folder); file && !file->isFolder)
        return isPluginFileName(folder) ? fn(std::string(folder), *file) : 0;
    const std::string start = withTrailingSeparator(folder);
    const Result<FileStatus> status = fileStatus(start);
    if (!status || !status->isFolder) return 0;
    Walk walk{fn, {}};
    return walk.folder(start, *status, depth);
}

}  // namespace loom
