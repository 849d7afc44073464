#pragma once

// The header of a container, whose rewriting is what commits a save. See docs/file-format.md.

#include <array>

#include "platform/base/bytes.h"
#include "platform/base/error.h"
#include "storage/container/extent.h"

namespace loom {

/// From the data start to the header.
inline constexpr FileOffset kHeaderDistance = 32;
inline constexpr FileOffset kFileHeaderSize = 74;
inline constexpr int32_t kContainerFormat = 6;

/// Where the records may begin in a container that starts at `dataStart`.
constexpr FileOffset containerHeaderEnd(FileOffset dataStart) {
    return dataStart + kHeaderDistance + kFileHeaderSize;
}

struct StorageFileHeader {
    int32_t format = kContainerFormat;
    ByteOrder order = ByteOrder::Little;  ///< Of the header and the directory.
    FileOffset usedEnd = 0;
    Extent directory;
    bool compactDirectory = false;
    int32_t entryCount = 0;
    FileOffset dataSize = 0;
    FileOffset freeBytes = 0;

    // Passed on unchanged.
    uint16_t otherFlags = 0;
    std::array<uint8_t, 20> reserved{};
    std::array<uint8_t, 17> reservedTail{};
};

/// Fails on a format that is not read, on a directory or a used end outside the file, and on a directory
/// without entries beside data in use.
Result<StorageFileHeader> rmReadFileHeader(ByteView stored, FileOffset dataStart, FileOffset fileLength);

/// Always in the current format and this program's byte order.
Bytes rmWriteFileHeader(const StorageFileHeader& header);

}  // namespace loom
