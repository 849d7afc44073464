/*
 * Compares the bytes about to be written with the free disk space and, in some checks, with
 * memory. Two of the checks alert the author themselves; `fileCheckRoom` just returns the error.
 */
#include "storage/document/space_check.h"

#include "core/alerts/alerts.h"
#include "core/files/file_ref_disk.h"
#include "core/memory.h"
#include "platform/base/arithmetic.h"
#include "storage/records/record_files.h"

namespace loom {
namespace {

int64_t missingBytes(int64_t wanted, const FileRef& ref) {
    // A file in memory needs no disk, so nothing is missing for it.
    return fileRefIsMemory(ref) ? 0 : std::max<int64_t>(wanted - fileRefDiskFree(ref), 0);
}

}  // namespace

bool spaceCheck(int64_t diskBytes, int64_t memoryBytes) {
    constexpr int64_t kDiskMargin = 10240;
    constexpr int64_t kMemoryMargin = 65536;
    // Exactly the margin is not enough: adding 0 bytes with 10240 free is refused. When both are
    // short, the disk is named.
    const bool diskIsShort = rmDiskFree(kCourseFile) <= diskBytes + kDiskMargin;
    if (!diskIsShort && !memTooLarge(memoryBytes + kMemoryMargin)) return true;
    alertShow(Alert::NoRoom, diskIsShort ? NoRoomMessage::Disk : NoRoomMessage::Memory);
    return false;
}

Error fileCheckRoom(const FileRef& ref, int64_t bytes) {
    if (missingBytes(bytes, ref) > 0) return Error::DiskFull;
    return memTooLarge(bytes) ? Error::OutOfMemory : Error::None;
}

Error fileCheckDiskSpace(int64_t bytes, const FileRef& target) {
    const int64_t missing = missingBytes(bytes, target);
    if (missing == 0) return Error::None;
    // The alert takes 32 bits, so 3000000000 missing bytes are shown as 2147483647.
    alertShow(Alert::NotEnoughDiskSpace, NotEnoughDiskSpaceMessage::BytesNeeded,
              NotEnoughDiskSpaceMessage::Save, fileRefGetName(target), saturate<int32_t>(missing));
    return Error::DiskFull;
}

}  // namespace loom
