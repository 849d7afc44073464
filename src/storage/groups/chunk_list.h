#pragma once

// A large piece of data, such as a sound or a movie, kept as a sequence of records of bounded size: the
// chunks, which count from 1. The list only names them; destroying it deletes no record.

#include <functional>
#include <vector>

#include "storage/records/records.h"

namespace loom {

struct ChunkList {
    FileIndex file = FileIndex::None;
    /// The record number of each chunk; 0 while it has none.
    std::vector<uint16_t> records;
};

/// The stored form, a `LongSet` of the file and the record numbers. The file in it is only that of the
/// run that wrote it, so the reader names its own.
Bytes chunkListToBytes(const ChunkList& list);
Result<ChunkList> chunkListFromBytes(FileIndex file, ByteView stored);

inline size_t chunkListCount(const ChunkList& list) { return list.records.size(); }

/// The null id when there is no such chunk. It serves for `rmCopyRecord`, `rmDiscardRecord` and the like.
RecordId chunkRecordId(const ChunkList& list, size_t chunk);
Result<RecordLock> chunkGet(const ChunkList& list, size_t chunk);

/// Sizes once loaded, and in the file.
size_t chunkSize(const ChunkList& list, size_t chunk);
size_t chunkListDataSize(const ChunkList& list);
size_t chunkListStoredSize(const ChunkList& list);

/// The sum of all but the last 32-bit word of each chunk. Buttons store it to recognise a sound.
uint32_t chunkListChecksum(const ChunkList& list);

/// Replaces a chunk, or makes it, also beyond the end. A failure changes nothing.
Error chunkPut(ChunkList& list, size_t chunk, RecordType type, Bytes data);

/// Drops the chunks that nobody holds from memory.
void chunkListPurge(const ChunkList& list);
/// Deletes the records and leaves the list without chunks.
void chunkListDeleteAll(ChunkList& list);

/// The data of the chunks from `firstChunk` on.
Result<Bytes> chunkListJoin(const ChunkList& list, size_t firstChunk = 1);

// A failure of these two leaves no record behind.

/// Cuts `data` into pieces; the chunks before `firstChunk` have no record yet. `afterEachPiece`, when given,
/// is asked after each piece is stored, and an error from it ends the list as a failure of its own would.
Result<ChunkList> chunkListFromData(FileIndex file, RecordType type, ByteView data, size_t pieceSize,
                                    size_t firstChunk = 1, const std::function<Error()>& afterEachPiece = {});
Result<ChunkList> chunkListCopy(const ChunkList& list, FileIndex target);

}  // namespace loom
