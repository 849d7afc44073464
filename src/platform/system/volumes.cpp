/*
 * Answers what the volume under a path is like: its free space and limits, its top folder and its
 * kind of drive. Each answer starts from the nearest existing place, so a path still to be created
 * is judged by where it would go, and then asks the kernel through `stat` or `statfs`. Nothing is
 * cached between calls.
 */
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>

#include "platform/system/file_system.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

constexpr uint32_t kUsualLongestName = 255;

/// The host path itself, or the nearest folder above it that exists.
std::optional<std::filesystem::path> nearestExisting(std::string_view path) {
    const std::optional<std::string> hostPath = pathToHost(path);
    if (!hostPath) return std::nullopt;
    std::filesystem::path place = *hostPath;
    // Where only "/a" exists, "/a/b/c" climbs by "/a/b" to "/a". At "/" no relative part is left,
    // which ends the climb.
    std::error_code ignored;
    while (place.has_relative_path() && !std::filesystem::exists(place, ignored)) place = place.parent_path();
    return place;
}

bool isOnRemovableDevice(const std::filesystem::path& place) {
    struct stat facts;
    if (stat(place.c_str(), &facts) != 0) return false;
    // Device 8:1 gives "/sys/dev/block/8:1", a link that the kernel follows before "..", so the
    // second read lands in the disk's own folder. A missing file reads as end of file, which is
    // not '1'.
    const std::string device =
        "/sys/dev/block/" + std::to_string(major(facts.st_dev)) + ':' + std::to_string(minor(facts.st_dev));
    // For a partition it is the disk above it that knows.
    return std::ifstream(device + "/removable").get() == '1' ||
           std::ifstream(device + "/../removable").get() == '1';
}

}  // namespace

Result<VolumeStatus> volumeStatus(std::string_view path) {
    const std::optional<std::filesystem::path> place = nearestExisting(path);
    struct statfs facts;
    if (!place || statfs(place->c_str(), &facts) != 0) return Error::VolumeNotReady;
    // Some network and user-space volumes keep no accounts; they are not full for that.
    const bool sizeKnown = facts.f_blocks != 0;
    // Widened before multiplying, so that the product cannot overflow where block counts have 32
    // bits.
    return VolumeStatus{.freeBytes = sizeKnown ? uint64_t(facts.f_bavail) * facts.f_frsize : UINT32_MAX,
                        .clusterSize = uint32_t(facts.f_bsize),
                        .longestName = facts.f_namelen > 0 ? uint32_t(facts.f_namelen) : kUsualLongestName};
}

std::string volumeFolder(std::string_view path) {
    const std::optional<std::filesystem::path> place = nearestExisting(path);
    struct stat facts;
    if (!place || stat(place->c_str(), &facts) != 0) return std::string(kRootFolder);
    std::filesystem::path top = *place;
    // The device number changes at a mount point: with a volume mounted at "/mnt/disk",
    // "/mnt/disk/a" climbs to "/mnt/disk" and stops, as "/mnt" has another number.
    for (struct stat above; top.has_relative_path(); top = top.parent_path()) {
        if (stat(top.parent_path().c_str(), &above) != 0 || above.st_dev != facts.st_dev) break;
    }
    return withTrailingSeparator(pathFromHost(top.string()));
}

DriveType driveType(std::string_view path) {
    const std::optional<std::filesystem::path> place = nearestExisting(path);
    if (!place) return DriveType::Missing;
    struct statfs facts;
    if (statfs(place->c_str(), &facts) != 0) return DriveType::Unknown;
    switch (uint32_t(facts.f_type)) {
    case NFS_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC: return DriveType::Remote;
    case ISOFS_SUPER_MAGIC:
    case UDF_SUPER_MAGIC: return DriveType::Disc;
    default: return isOnRemovableDevice(*place) ? DriveType::Removable : DriveType::Fixed;
    }
}

}  // namespace loom
