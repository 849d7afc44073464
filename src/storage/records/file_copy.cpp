// Writing a whole container anew: into a temporary file, which then takes the target's place.

#include "core/files/fs_paths.h"
#include "core/time/wait_cursor.h"
#include "storage/container/stored_record.h"
#include "storage/records/cached_record.h"

namespace loom {
namespace {

/// Writes a stream from its start, many small records in one write. The first error sticks.
class BufferedOutput {
public:
    explicit BufferedOutput(FsFile& stream) : stream_(stream) {}

    // Includes what still waits in the buffer, so it is where the next appended byte will land,
    // and entries can be given their offsets before the bytes are written.
    FileOffset position() const { return written_ + buffer_.size(); }
    Error error() const { return error_; }

    void append(ByteView bytes) {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
        if (buffer_.size() >= kBufferSize) drain();
    }

    void copyFrom(FsFile& source, Extent extent) {
        // Takes at most 256 KiB at a time, so 600 KiB are read as 256, 256 and 88, and an empty
        // extent reads nothing. The loop ends at the first error, so the assignment below cannot
        // hide an earlier one.
        for (FileOffset at = extent.offset; at < extent.end() && !failed(error_); at += kBufferSize) {
            const Result<Bytes> piece =
                rmReadAt(source, {at, std::min<FileOffset>(kBufferSize, extent.end() - at)});
            error_ = piece.error();
            if (piece) append(*piece);
        }
    }

    void drain() {
        // After an error nothing more is written, but the position advances and the buffer is
        // emptied as usual, so callers must ask error(). Since append leaves anything below the
        // buffer size waiting, the last bytes need a drain of their own.
        if (!failed(error_)) error_ = rmWriteAt(stream_, buffer_, written_);
        written_ += buffer_.size();
        buffer_.clear();
        waitCursorTick();
    }

private:
    static constexpr size_t kBufferSize = 256 * 1024;

    FsFile& stream_;
    Bytes buffer_;
    FileOffset written_ = 0;
    Error error_ = Error::None;
};

struct ContainerCopy {
    FsFile stream;
    FileOffset dataStart = 0;  ///< What lies before it in the source is copied too.
    StorageFileHeader header;
    Directory directory;
};

/// What the file lacks or a holder may have changed comes from memory, the rest as it is stored.
void copyRecord(OpenContainer& file, DirectoryEntry& entry, BufferedOutput& out) {
    // Taken before the append, which moves the position on.
    const FileOffset offset = out.position();
    const CachedRecordPtr record = rmCacheFind({file.index, entry.number});
    if (record && !record->placeInQueue) {
        const PackedRecord packed(record->bytes,
                                  rmTypeIsCompressed(entry.type, file.index == kPackagingFile));
        out.append(packed.bytes());
        packed.describeIn(entry, offset);
    } else {
        // The old place must be read before the entry gets its new offset. The bytes are copied in
        // their stored form, so length and compression stay as they are.
        out.copyFrom(file.stream, entry.stored);
        entry.stored.offset = entry.stored.empty() ? 0 : offset;
    }
    entry.uncommitted = false;
}

Error writeCopy(OpenContainer& file, ContainerCopy& copy) {
    BufferedOutput out(copy.stream);
    out.copyFrom(file.stream, {0, copy.dataStart});
    if (file.signature == FileSignature::Any && file.hasCommit()) {
        out.copyFrom(file.stream, {file.dataStart, kKindBlockSize});
    }
    out.append(kindBlockWrite(file.signature, file.generation()));
    if (failed(out.error())) return out.error();
    // Zeros hold the header's place, because its sizes and the directory's offset are known only
    // after the records. It is written last, over these zeros.
    out.append(Bytes(containerHeaderEnd(copy.dataStart) - out.position()));

    // New offsets go into a copy of the directory, so the source's own entries still fit its file
    // if the copy fails.
    copy.directory = file.directory;
    for (DirectoryEntry& entry : copy.directory) copyRecord(file, entry, out);

    StorageFileHeader& header = copy.header = file.header;
    header.directory = {out.position(), FileOffset(copy.directory.size()) * kDirectoryEntrySize};
    header.compactDirectory = false;
    header.entryCount = copy.directory.size();
    header.usedEnd = header.directory.end();
    // With records from 1000 to 6000 the directory starts at 6000 and the data size is 5000;
    // nothing is free, since the records are written without gaps.
    header.dataSize = header.directory.offset - containerHeaderEnd(copy.dataStart);
    header.freeBytes = 0;
    out.append(rmWriteDirectory(copy.directory, header.directory.length));
    out.drain();
    if (failed(out.error())) return out.error();
    return rmWriteAt(copy.stream, rmWriteFileHeader(header), copy.dataStart + kHeaderDistance);
}

Error writeCopyInto(const FileRef& ref, OpenContainer& file, ContainerCopy& copy) {
    Result<FsFile> stream = fsOpen(ref, FileAccess::ReadWrite);
    if (!stream) return stream.error();
    copy.stream = std::move(*stream);
    return writeCopy(file, copy);
}

/// The copy's stream stays open on the target.
Result<ContainerCopy> replaceWithCopy(const FileRef& target, OpenContainer& file, FileOffset dataStart) {
    ContainerCopy copy{.dataStart = dataStart};
    if (fileRefIsMemory(target)) {
        Error error = writeCopyInto(fileRefNewMemory(), file, copy);
        // The target's data is replaced only after the whole copy has succeeded.
        if (!failed(error)) error = fileRefSetMemoryData(target, *copy.stream.memory);
        if (failed(error)) return error;
        return copy;
    }

    if (const Error error = fsMakeFolders(target); failed(error)) return error;
    const Result<FileRef> temporary = fsCreateReplacement(target);
    if (!temporary) return temporary.error();
    Error error = writeCopyInto(*temporary, file, copy);
    // Until this step the target keeps its old content. If it or the writing fails, the temporary
    // file is closed and deleted.
    if (!failed(error)) error = fsReplace(copy.stream, target);
    if (!failed(error)) return copy;
    fsClose(copy.stream);
    (void)fsDelete(*temporary);
    return error;
}

void continueOn(OpenContainer& file, const FileRef& target, ContainerCopy copy) {
    (void)closeStream(file);  // At worst the source keeps some bytes behind its last commit.
    // The members not named here return to their defaults, so pending changes, held writes, a
    // failed flush, the holes and a reserved directory are all forgotten. Writable is added
    // because the source may have been opened without it.
    file = {.index = file.index,
            .flags = file.flags | RmOpen::Writable,
            .signature = file.signature,
            .ref = target,
            .stream = std::move(copy.stream),
            .dataStart = copy.dataStart,
            .header = copy.header,
            .directory = std::move(copy.directory),
            .usedEnd = copy.header.usedEnd,
            .protectedEnd = copy.header.usedEnd,
            .lengthToKeep = copy.header.usedEnd,
            .lengthHad = copy.header.usedEnd};
    if (const Result<int64_t> time = fsGetTime(file.stream)) file.timeToKeep = *time;

    for (const DirectoryEntry& entry : file.directory) {
        const CachedRecordPtr record = rmCacheFind({file.index, entry.number});
        // The copy holds this content now, so the record need not stay in memory. It is requeued
        // before the drop below, which takes only records that wait in the queue.
        if (record && std::exchange(record->unwritten, false)) rmCacheRequeue(*record);
    }
    rmDropCleanRecords(file.index);
}

/// Replacing a file asks only for the right to its folder, so the file's own state is checked here.
Error checkMayReplace(const FileRef& target) {
    if (fileRefIsMemory(target) || !fsExists(target)) return Error::None;
    const Error inUse = fsInUse(target, true);
    return failed(inUse) ? inUse : fsCanWrite(target);
}

}  // namespace

Error rewriteContainer(OpenContainer& file) {
    const FileRef own = *rmFileRef(file.index);
    // If the open file is no longer the one under its name, another may lie there, which gets the
    // same check as any other target.
    if (!fsIsStillInPlace(file.stream)) {
        if (const Error error = checkMayReplace(own); failed(error)) return error;
    }
    Result<ContainerCopy> copy = replaceWithCopy(own, file, file.dataStart);
    if (copy) continueOn(file, own, std::move(*copy));
    return copy.error();
}

Error rmCopyFileTo(FileIndex index, const FileRef& target, AfterCopy after) {
    OpenContainer* file = openContainer(index);
    if (!file) return Error::InvalidHandle;
    if (const Error error = checkMayReplace(target); failed(error)) return error;
    // The new file begins with the container itself, so what lies before it in the source is left
    // out, whereas rewriteContainer keeps it by passing the file's own start.
    Result<ContainerCopy> copy = replaceWithCopy(target, *file, 0);
    if (copy && after == AfterCopy::ContinueOnTarget) continueOn(*file, target, std::move(*copy));
    return copy.error();
}

}  // namespace loom
