#pragma once

// Whether the disk and the memory can take what is about to be added.

#include "core/files/file_ref.h"

namespace loom {

/// For an addition to the current course. False after telling the author which of the two is full.
bool spaceCheck(int64_t diskBytes, int64_t memoryBytes);

/// `DiskFull` when the file's volume has less room, `OutOfMemory` when the memory has.
Error fileCheckRoom(const FileRef& ref, int64_t bytes);

/// `DiskFull`, after telling the author how much is missing, when `target` cannot be saved in `bytes`.
Error fileCheckDiskSpace(int64_t bytes, const FileRef& target);

}  // namespace loom
