#pragma once

// The records in which a Sound or Movie icon keeps its media, listed in `PropertyTag::DataRecords`. Single
// records are reached with the operations of chunk_list.h.

#include <optional>

#include "storage/groups/chunk_list.h"

namespace loom {

/// Nothing when the icon has no list, or a damaged one.
std::optional<ChunkList> iconRecordListGet(IconId icon);

/// Makes `list`, whose records lie in the icon's file, the icon's list; an empty one deletes the property.
/// The records of a former list are left alone.
Error iconRecordListStore(IconId icon, const ChunkList& list);

/// The same, but once that has succeeded the former records that `list` does not name are deleted.
Error iconRecordListAttach(IconId icon, const ChunkList& list);

inline Error iconRecordsDelete(IconId icon) { return iconRecordListAttach(icon, {}); }

size_t iconRecordCount(IconId icon);
size_t iconRecordBytes(IconId icon);
/// Drops the records that nobody holds from memory.
void iconRecordsDiscard(IconId icon);

// These two replace the icon's records. A failure changes nothing.

/// Cuts `data` into records of at most `pieceSize` bytes, the first of which is chunk `firstChunk`.
Error iconRecordListCreate(IconId icon, RecordType type, ByteView data, size_t pieceSize,
                           size_t firstChunk = 1);
Error iconRecordListCopy(IconId from, IconId to);

}  // namespace loom
