// The commit: records and directory go into space that the header on disk does not name, and only when
// they are on the disk is the header rewritten.

#include "storage/records/cached_record.h"

namespace loom {
namespace {

/// A directory grows by this much more than it needs, so that its old place fits it again next time.
constexpr FileOffset kDirectorySlack = 32 * kDirectoryEntrySize;

Error flushContainer(OpenContainer& file) {
    const Error error = fsFlush(file.stream);
    if (failed(error)) file.flushFailed = true;
    return error;
}

Error writeUnwrittenRecords(OpenContainer& file) {
    for (DirectoryEntry& entry : file.directory) {
        const CachedRecordPtr record = rmCacheFind({file.index, entry.number});
        if (!record || !record->unwritten) continue;
        const BackgroundPacking* packing = record->packing ? &*record->packing : nullptr;
        if (const Error error = writeRecord(file, entry, record->bytes, Overwrite::Allowed, packing);
            failed(error))
            return error;
        record->unwritten = false;
        rmCacheNoteSize(*record);
        rmCacheRequeue(*record);
    }
    return Error::None;
}

Result<Bytes> storedDirectory(const OpenContainer& file) {
    if (file.directoryForm == DirectoryForm::Compact) {
        std::optional<Bytes> compact = rmWriteCompactDirectory(file.directory);
        if (!compact) return kBadRecordType;
        return std::move(*compact);
    }
    const FileOffset needed = file.directory.size() * kDirectoryEntrySize;
    const FileOffset capacity = std::max(file.header.directory.length, file.reservedDirectory.length);
    return rmWriteDirectory(file.directory, needed <= capacity ? capacity : needed + kDirectorySlack);
}

/// Writes the directory and everything before it to the disk, and gives its place and its bytes.
Result<Extent> rmPlaceDirectory(OpenContainer& file, Bytes& written) {
    const Result<Bytes> stored = storedDirectory(file);
    if (!stored) return stored.error();
    const FileOffset length = stored->size();
    const Extent reserved = std::exchange(file.reservedDirectory, {});
    const Result<Extent> place =
        length <= reserved.length ? Extent{reserved.offset, length} : rmAllocSpace(file, length);
    if (!place) return place;

    Error error = rmWriteInto(file, *stored, place->offset);
    if (!failed(error) && fsSize(file.stream).valueOr(0) < file.usedEnd)
        error = fsSetLength(file.stream, file.usedEnd);
    if (!failed(error)) file.lengthHad = std::max(file.lengthHad, file.usedEnd);
    if (!failed(error)) error = flushContainer(file);
    if (!failed(error)) {
        written = *stored;
        return place;
    }
    rmFreeExtentAdd(file, *place);
    return error;
}

/// Once the header's write has begun, the disk may hold it even if that write or the flush reports
/// failure. So all that it names is protected from here on, together with what the old header names.
void protectNewState(OpenContainer& file) {
    for (DirectoryEntry& entry : file.directory) entry.uncommitted = false;
    file.protectedEnd = file.lengthToKeep = file.usedEnd;
    file.timeToKeep.reset();
}

Error switchHeader(OpenContainer& file, Extent directoryPlace, Bytes directory) {
    FreeSpace freeSpace = rmBuildFreeList(file, directoryPlace);
    StorageFileHeader header = file.header;
    header.usedEnd = file.usedEnd;
    header.directory = directoryPlace;
    header.compactDirectory = file.directoryForm == DirectoryForm::Compact;
    header.entryCount = header.compactDirectory ? file.directory.highestNumber() : file.directory.size();
    header.dataSize = file.usedEnd - directoryPlace.length - file.recordsStart();
    header.freeBytes = freeSpace.totalBytes();

    protectNewState(file);
    Error error = rmWriteInto(file, rmWriteFileHeader(header), file.dataStart + kHeaderDistance);
    if (!failed(error)) error = flushContainer(file);
    file.headerUncertain = failed(error);
    if (failed(error)) return error;

    file.header = header;
    file.directoryOnDisk = std::move(directory);
    file.freeSpace = std::move(freeSpace);
    file.changed = file.writesHeld = false;
    rmDropCleanRecords(file.index);
    return Error::None;
}

}  // namespace

/// Nothing here keeps other programs from writing to a file that is open, and a file that one of them has
/// written over or cut no longer holds what its directory names: a commit in place would mix the two. Its
/// header or directory on the disk is then not the one last read or written, or names more than it holds.
Error checkNotWrittenByOthers(OpenContainer& file) {
    if (file.stream.isMemory() || !file.hasCommit() || file.headerUncertain || file.flushFailed)
        return Error::None;
    const Result<int64_t> length = fsSize(file.stream);
    if (!length) return length.error();
    const Result<Bytes> stored = rmReadAt(file.stream, {file.dataStart + kHeaderDistance, kFileHeaderSize});
    if (!stored) return stored.error();
    const Result<StorageFileHeader> onDisk = rmReadFileHeader(*stored, file.dataStart, *length);
    const StorageFileHeader& own = file.header;
    bool same = onDisk && onDisk->usedEnd == own.usedEnd && onDisk->directory == own.directory &&
                onDisk->entryCount == own.entryCount && onDisk->dataSize == own.dataSize;
    if (same && !file.directoryOnDisk.empty()) {
        const Result<Bytes> directory = rmReadAt(file.stream, own.directory);
        same = directory && *directory == file.directoryOnDisk;
    }
    return same ? Error::None : Error::SharingViolation;
}

Error rmCommitFile(FileIndex index, Compaction compaction) {
    OpenContainer* opened = openContainer(index);
    if (!opened || !opened->canWrite()) return Error::None;
    OpenContainer& file = *opened;
    const bool inPlace = fsIsStillInPlace(file.stream);
    if (inPlace && file.changed) {
        if (const Error error = checkNotWrittenByOthers(file); failed(error)) return error;
    }
    if (file.flushFailed || !inPlace) return rewriteContainer(file);
    if (compaction == Compaction::WholeFile && file.hasCommit()) return rewriteContainer(file);
    if (!file.changed) return Error::None;

    Error error = rmWriteInto(file, kindBlockWrite(file.signature, file.generation()), file.dataStart);
    if (!failed(error)) error = writeUnwrittenRecords(file);
    if (!failed(error) && compaction != Compaction::None) error = rmCompactFile(file);
    if (failed(error)) return error;

    Bytes directory;
    const Result<Extent> directoryPlace = rmPlaceDirectory(file, directory);
    return directoryPlace ? switchHeader(file, *directoryPlace, std::move(directory))
                          : directoryPlace.error();
}

}  // namespace loom
