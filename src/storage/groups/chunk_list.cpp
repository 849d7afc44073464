/*
 * Spreads large data over numbered records of one file and joins it again. `chunkPut` is where
 * records are made or replaced, and both cutting and copying go through it, while reading goes
 * through `chunkRecordId`. Chunks count from 1 but sit in `records` from 0, and a 0 there marks a
 * gap.
 */
#include "storage/groups/chunk_list.h"

#include "core/containers/id_set.h"
#include "storage/records/record_cache.h"

namespace loom {
namespace {

/// The stored form gives its first item to the file.
constexpr size_t kMaxChunks = LongSet::kMaxCount - 1;

size_t sumOfSizes(const ChunkList& list, size_t (*sizeOf)(RecordId)) {
    size_t sum = 0;
    for (const uint16_t number : list.records) sum += sizeOf({list.file, number});
    return sum;
}

// Deletes the records made so far, which nobody could find again once the unfinished list is gone.
Error abandon(ChunkList& list, Error error) {
    chunkListDeleteAll(list);
    return error;
}

}  // namespace

// Chunk n stands at position n + 1, behind the file: records 7 and 9 are stored as file, 7, 9.
Bytes chunkListToBytes(const ChunkList& list) {
    LongSet items{int32_t(RecordId(list.file, 0).bits())};
    for (const uint16_t number : list.records) items.insertAt(items.count() + 1, number);
    return items.toBytes();
}

Result<ChunkList> chunkListFromBytes(FileIndex file, ByteView stored) {
    const Result<LongSet> items = LongSet::fromBytes(stored);
    if (!items) return items.error();
    ChunkList list{file};
    // Position 1 holds the writer's file and is skipped; `file` takes its place.
    for (size_t position = 2; position <= items->count(); ++position)
        list.records.push_back(items->get(position));
    return list;
}

RecordId chunkRecordId(const ChunkList& list, size_t chunk) {
    return chunk >= 1 && chunk <= list.records.size()
               ? RecordId(list.file, 0).withNumber(list.records[chunk - 1])
               : RecordId();
}

Result<RecordLock> chunkGet(const ChunkList& list, size_t chunk) {
    return rmGetRecord(chunkRecordId(list, chunk));
}

size_t chunkSize(const ChunkList& list, size_t chunk) { return rmRecordSize(chunkRecordId(list, chunk)); }
size_t chunkListDataSize(const ChunkList& list) { return sumOfSizes(list, rmRecordSize); }
size_t chunkListStoredSize(const ChunkList& list) { return sumOfSizes(list, rmStoredRecordSize); }

uint32_t chunkListChecksum(const ChunkList& list) {
    uint32_t sum = 0;
    for (const uint16_t number : list.records) {
        const Result<RecordLock> record = rmGetRecord({list.file, number});
        if (!record) continue;
        // Stops with four bytes or fewer left: a chunk of 12 bytes adds two words, and so does one
        // of 10.
        for (ByteReader in(record->bytes()); in.remaining() > sizeof(uint32_t);) sum += in.u32();
    }
    return sum;
}

Error chunkPut(ChunkList& list, size_t chunk, RecordType type, Bytes data) {
    if (chunk < 1 || chunk > kMaxChunks) return Error::OutOfMemory;
    if (const RecordId id = chunkRecordId(list, chunk)) return rmPutRecord(id, type, std::move(data));
    // The record is made before the list is touched, so a failure leaves the list as it was.
    const Result<RecordId> id = rmNewRecord(list.file, type, std::move(data));
    if (!id) return id.error();
    // Grows the list but never shrinks it. Putting chunk 4 into a list of two leaves chunk 3 as a
    // gap with number 0.
    list.records.resize(std::max(list.records.size(), chunk));
    list.records[chunk - 1] = id->number();
    return Error::None;
}

void chunkListPurge(const ChunkList& list) {
    for (const uint16_t number : list.records) rmDiscardRecord({list.file, number});
}

void chunkListDeleteAll(ChunkList& list) {
    for (const uint16_t number : std::exchange(list.records, {})) rmDeleteRecord({list.file, number});
}

Result<Bytes> chunkListJoin(const ChunkList& list, size_t firstChunk) {
    ByteWriter joined;
    for (size_t chunk = firstChunk; chunk <= list.records.size(); ++chunk) {
        const Result<RecordLock> record = chunkGet(list, chunk);
        if (!record) return record.error();
        joined.bytes(record->bytes());
    }
    return joined.take();
}

Result<ChunkList> chunkListFromData(FileIndex file, RecordType type, ByteView data, size_t pieceSize,
                                    size_t firstChunk, const std::function<Error()>& afterEachPiece) {
    // Pieces of no length would never reach the end of the data.
    if (pieceSize == 0) return Error::InvalidArgument;
    ChunkList list{file};
    ByteReader in(data);
    for (size_t chunk = firstChunk; !in.atEnd(); ++chunk) {
        // Ten bytes in pieces of 4 from chunk 2 on become chunks 2, 3 and 4 with 4, 4 and 2 bytes.
        Error error = chunkPut(list, chunk, type, copyOf(in.bytes(std::min(pieceSize, in.remaining()))));
        if (!failed(error) && afterEachPiece) error = afterEachPiece();
        if (failed(error)) return abandon(list, error);
    }
    return list;
}

Result<ChunkList> chunkListCopy(const ChunkList& list, FileIndex target) {
    // Given its full length at once, so that gaps at the end survive as well; `chunkPut` alone
    // would stop at the last chunk with a record.
    ChunkList copy{target, std::vector<uint16_t>(list.records.size())};
    for (size_t chunk = 1; chunk <= list.records.size(); ++chunk) {
        const RecordId id = chunkRecordId(list, chunk);
        if (!id) continue;
        Result<Bytes> data = rmCopyRecord(id);
        const Error error = data ? chunkPut(copy, chunk, rmRecordType(id), std::move(*data)) : data.error();
        if (failed(error)) return abandon(copy, error);
    }
    return copy;
}

}  // namespace loom
