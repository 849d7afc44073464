// Moving records within their file. Only space that no commit names is touched.

#include "storage/container/stored_record.h"
#include "storage/records/cached_record.h"
#include "storage/records/records.h"

namespace loom {
namespace {

Error moveRecordDown(OpenContainer& file, DirectoryEntry& entry, FileOffset target) {
    if (entry.stored.offset == target) return Error::None;
    const Result<Bytes> stored = rmReadAt(file.stream, entry.stored);
    if (!stored) return stored.error();

    // A record that moves onto itself would not survive a failing write, unless memory has it.
    const bool overlaps = target + entry.stored.length > entry.stored.offset;
    const RecordId id(file.index, entry.number);
    // The old and new ranges overlap when the record moves by less than its length: 300 bytes
    // going from 1000 to 800 end at 1100, but going to 700 they end at 1000 and spare the old
    // bytes. An overlapping record is loaded and locked before anything is written, and if that
    // fails nothing moves.
    const Result<RecordLock> rescue = overlaps ? rmGetRecord(id) : RecordLock();
    if (!rescue) return rescue.error();

    const Error error = rmWriteInto(file, *stored, target);
    if (!failed(error)) entry.stored.offset = target;
    // The lock still keeps the record in the cache here. The mark makes a later commit write it
    // from memory, since its stored bytes may be half overwritten.
    if (failed(error) && overlaps) rmCacheFind(id)->unwritten = true;
    return error;
}

/// Finds the holes from `start` on anew, after records there have moved.
void refreshFreeSpace(OpenContainer& file, FileOffset start, const std::vector<DirectoryEntry*>& records) {
    // Needs `records` sorted by offset. With a start of 1000 and records at 1000 to 1300 and 1500
    // to 1700, the hole is 200 bytes at 1300 and the used end 1700; without records the used end
    // falls back to `start`.
    file.freeSpace.cutAt(start);
    FileOffset end = start;
    for (const DirectoryEntry* entry : records) {
        file.freeSpace.add({end, entry->stored.offset - end});
        end = entry->stored.end();
    }
    file.usedEnd = end;
}

bool liesInNumberOrder(const Directory& directory) {
    FileOffset end = 0;
    for (const DirectoryEntry& entry : directory) {
        if (entry.stored.empty()) continue;
        // Records may touch but not overlap: after one that ends at 500 the next may start at 500,
        // not at 499.
        if (entry.stored.offset < end) return false;
        end = entry.stored.end();
    }
    return true;
}

/// Records that are compressed together, with their stored bytes.
struct CompressionBatch {
    std::vector<DirectoryEntry*> records;
    std::vector<Bytes> stored;
    Error error = Error::None;  ///< of the record after the last, which stopped the batch
};

/// Reads the records from `first` on, up to a batch's worth of bytes.
CompressionBatch readBatch(OpenContainer& file, const std::vector<DirectoryEntry*>& records, size_t first) {
    constexpr size_t kBatchBytes = 16 << 20;
    CompressionBatch batch;
    // The limit is tested before a record is taken, so after 15 MiB one of 5 MiB still joins, and
    // a record above the limit is not refused.
    for (size_t bytes = 0; first < records.size() && bytes < kBatchBytes; ++first) {
        DirectoryEntry& entry = *records[first];
        if (!isCourseRecordType(entry.type)) {
            // The records before this one stay in the batch and are still written; writeBatch
            // returns the error after them. If the batch is empty, that error is what ends the
            // loop in rmCompressRecords.
            batch.error = kBadRecordType;
            break;
        }
        Result<Bytes> stored = rmReadAt(file.stream, entry.stored);
        if (!stored) {
            batch.error = Error::ReadFailed;
            break;
        }
        bytes += stored->size();
        batch.records.push_back(&entry);
        batch.stored.push_back(std::move(*stored));
    }
    return batch;
}

bool compressesInPackage(const DirectoryEntry& entry) {
    return !entry.compressed && rmTypeIsCompressed(entry.type, true);
}

/// Compresses the batch's records and writes them, each where the one before it ends.
Error writeBatch(OpenContainer& file, CompressionBatch& batch, std::optional<FileOffset>& end) {
    std::vector<Bytes> contents;
    for (size_t i = 0; i < batch.records.size(); ++i) {
        if (compressesInPackage(*batch.records[i])) contents.push_back(std::move(batch.stored[i]));
    }
    std::vector<std::optional<Bytes>> packed = rmCompressEach(contents);
    for (size_t i = 0, compressed = 0; i < batch.records.size(); ++i) {
        DirectoryEntry& entry = *batch.records[i];
        // A directory that was placed among the records is placed again behind them.
        if (entry.stored.offset < file.reservedDirectory.offset) file.reservedDirectory = {};
        // Only the first record of the file keeps its place. If it lies at 1000 and shrinks from
        // 400 to 250 bytes, the next goes to 1250, even in a new batch, because the caller keeps
        // `end`.
        const FileOffset target = end.value_or(entry.stored.offset);
        const bool compresses = compressesInPackage(entry);
        const PackedRecord record = compresses
                                        ? PackedRecord(contents[compressed], std::move(packed[compressed]))
                                        : PackedRecord(batch.stored[i], std::nullopt);
        compressed += compresses;
        if (failed(rmWriteInto(file, record.bytes(), target))) return Error::PackagingWriteFailed;
        // Bytes that were compressed before are written unchanged, so their entry keeps its
        // description and only its offset moves.
        if (!entry.compressed) record.describeIn(entry, target);
        entry.stored.offset = target;
        end = entry.stored.end();
    }
    return batch.error;
}

}  // namespace

Error rmCompactFile(OpenContainer& file) {
    // Below this lie the header and whatever a header on the disk may name; writing there could
    // ruin the last commit.
    const FileOffset boundary = std::max(file.recordsStart(), file.protectedEnd);
    FileOffset start = boundary;
    std::vector<DirectoryEntry*> movable;
    for (DirectoryEntry& entry : file.directory) {
        if (entry.stored.offset >= boundary && !entry.stored.empty()) {
            movable.push_back(&entry);
        } else {
            start = std::max(start, entry.stored.end());
        }
    }
    // Lowest first, so that no record is moved onto one still waiting. From a start of 1000,
    // records of 300 bytes at 1200 and 100 at 1600 go to 1000 and 1300, and the used end becomes
    // 1400.
    std::ranges::sort(movable, {}, [](const DirectoryEntry* entry) { return entry->stored.offset; });
    // The reserved place may lie where records are about to go, so rmPlaceDirectory has to find
    // space after the move.
    file.reservedDirectory = {};

    Error error = Error::None;
    FileOffset target = start;
    for (DirectoryEntry* entry : movable) {
        error = moveRecordDown(file, *entry, target);
        // The free space is still worked out after a failure, from the new places of the moved
        // records and the old ones of the rest.
        if (failed(error)) break;
        target += entry->stored.length;
    }
    refreshFreeSpace(file, start, movable);
    return error;
}

Error rmDirResize(FileIndex index, DirectoryForm form, size_t recordCount) {
    OpenContainer* file = openContainer(index);
    if (!file || !file->canWrite()) return Error::InvalidHandle;
    if (file->packaged) return Error::DirectoryIsFixed;
    const FileOffset length = form == DirectoryForm::Compact ? (recordCount + 1) * kCompactEntrySize
                                                             : recordCount * kDirectoryEntrySize;
    // Given back first, so that its space can serve the new reservation. If none is found, the
    // file has no reservation and keeps its form.
    rmFreeExtentAdd(*file, std::exchange(file->reservedDirectory, {}));
    const Result<Extent> place = rmAllocSpace(*file, length);
    if (!place) return place.error();
    file->reservedDirectory = *place;
    file->directoryForm = form;
    return Error::None;
}

Error rmCompressRecords(FileIndex index) {
    OpenContainer* file = openContainer(index);
    if (!file || !file->canWrite()) return Error::InvalidHandle;
    // Records are written over where they lie, so no commit may name them yet.
    if (file->hasCommit()) return Error::RecordNeverChanged;
    if (!liesInNumberOrder(file->directory)) return kBadRecordType;

    std::vector<DirectoryEntry*> records;
    for (DirectoryEntry& entry : file->directory) {
        if (!entry.stored.empty()) records.push_back(&entry);
    }
    // The records are read and compressed a batch at a time, on several threads, and written in order.
    std::optional<FileOffset> end;
    for (size_t first = 0; first < records.size();) {
        CompressionBatch batch = readBatch(*file, records, first);
        first += batch.records.size();
        if (const Error error = writeBatch(*file, batch, end); failed(error)) return error;
    }
    // The records now follow one another without gaps, which leaves no holes to remember. With no
    // records the used end stays.
    file->usedEnd = end.value_or(file->usedEnd);
    file->freeSpace = {};
    file->changed = true;
    return Error::None;
}

}  // namespace loom
