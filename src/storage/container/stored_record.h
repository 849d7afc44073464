#pragma once

// A record's bytes as they lie in a file: as they are in memory, or as one zlib stream.

#include "storage/container/directory.h"

namespace loom {

/// No zlib stream inflates to more than this many times its length.
inline constexpr FileOffset kBestDeflateRatio = 1032;

/// Whether records of this type are compressed. Property blocks, which change with every save, are so
/// only when `packaging`.
bool rmTypeIsCompressed(RecordType type, bool packaging);

/// Whether so few bytes may claim to inflate to so many. This bounds what a hostile file can make the
/// program allocate; a record that compresses better than this is stored as it is.
bool isBelievableExpansion(FileOffset storedSize, FileOffset memorySize);

/// Nothing when the compressed form would not be smaller.
std::optional<Bytes> rmCompressData(ByteView content);
/// The same of each, made on several threads at once.
std::vector<std::optional<Bytes>> rmCompressEach(const std::vector<Bytes>& contents);

/// The record in memory and in this program's byte order.
Result<Bytes> rmUnpackRecord(const DirectoryEntry& entry, Bytes stored);

}  // namespace loom
