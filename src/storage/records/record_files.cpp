// Opening and closing containers, and the questions about an open one.

#include "storage/records/record_files.h"

#include <array>

#include "core/files/fs_paths.h"
#include "storage/records/cached_record.h"
#include "storage/records/content_edits.h"
#include "storage/records/held_writes.h"
#include "storage/records/records.h"

namespace loom {
namespace {

// An empty optional is a closed slot. The array does not move its elements, so a pointer from
// openContainer holds until the slot is closed.
std::array<std::optional<OpenContainer>, raw(kLastFile) + 1> containers;

/// The bytes of `extent` that lie within a file of this length.
Result<Bytes> readUpTo(FsFile& stream, Extent extent, FileOffset length) {
    // In a file of 100 bytes, 64 bytes wanted at 80 give 20, and at 120 none. A short file thus
    // gives short data here instead of a read error.
    return rmReadAt(stream,
                    {extent.offset, std::clamp<FileOffset>(length - extent.offset, 0, extent.length)});
}

Error readContainer(OpenContainer& file, FileOffset length) {
    const Result<Bytes> head = readUpTo(file.stream, {0, kExeHeaderSize}, length);
    if (!head) return head.error();
    file.dataStart = exeDataStart(*head);

    const Result<Bytes> start = readUpTo(file.stream, {file.dataStart, containerHeaderEnd(0)}, length);
    if (!start) return start.error();
    if (const Error error = kindBlockCheck(*start, file.signature, file.generation()); failed(error))
        return error;
    const Result<StorageFileHeader> header =
        rmReadFileHeader(readAt(*start, kHeaderDistance).rest(), file.dataStart, length);
    if (!header) return header.error();

    // The directory must be there in full, so this read is not clamped to the file's length.
    const Result<Bytes> stored = rmReadAt(file.stream, header->directory);
    if (!stored) return stored.error();
    Result<Directory> directory = rmReadDirectory(*stored, *header, file.dataStart);
    if (!directory) return directory.error();

    file.header = *header;
    file.directoryOnDisk = *stored;
    file.directory = std::move(*directory);
    file.packaged = header->compactDirectory;
    // rmFreeExtentAdd moves usedEnd back as records go, but not below protectedEnd, so appending
    // cannot run over committed bytes.
    file.usedEnd = file.protectedEnd = header->usedEnd;
    // What lies past the committed end is what a process that was stopped while it wrote left behind; the
    // close cuts it away.
    file.lengthToKeep = std::min(file.lengthToKeep, header->usedEnd);
    // Needs the directory and usedEnd set above. A file that is only read allocates nothing.
    if (file.canWrite()) file.freeSpace = rmBuildFreeList(file, header->directory);
    return Error::None;
}

void rmNewFileState(OpenContainer& file, FileOffset dataStart) {
    file.dataStart = dataStart;
    file.usedEnd = file.recordsStart();
    file.changed = true;
}

/// Writes nothing, so a file that is refused stays as it is.
Error rmAttachFile(OpenContainer file) {
    const FileAccess access = file.flags.has(RmOpen::Writable)       ? FileAccess::ReadWrite
                              : file.flags.has(RmOpen::BesideWriter) ? FileAccess::ReadBesideWriter
                                                                     : FileAccess::Read;
    Result<FsFile> stream = fsOpen(file.ref, access);
    if (!stream) return stream.error();
    file.stream = std::move(*stream);
    const Result<int64_t> length = fsSize(file.stream);
    if (!length) return length.error();
    file.lengthToKeep = file.lengthHad = *length;
    // Without a time the close leaves the file's time alone, so this failure does not stop the
    // open.
    if (const Result<int64_t> time = fsGetTime(file.stream)) file.timeToKeep = *time;

    // Create on a file of 5000 bytes places the new container at 5000, behind what is there;
    // AcceptEmpty counts only at length 0.
    const bool isNew =
        file.flags.has(RmOpen::Create) || (file.flags.has(RmOpen::AcceptEmpty) && *length == 0);
    if (isNew && file.canWrite()) {
        rmNewFileState(file, *length);
    } else if (const Error error = readContainer(file, *length); failed(error)) {
        return error;
    }
    storageNoteEdit();
    // Only a complete container enters the slot; on the error returns above, the local one is
    // dropped and the slot stays closed.
    containers[raw(file.index)] = std::move(file);
    return Error::None;
}

Error checkSlotIsFree(FileIndex file) {
    if (!isValidFileIndex(file)) return Error::OutOfMemory;
    return rmFileIsOpen(file) ? Error::TooManyOpenFiles : Error::None;
}

Error undoUncommittedWrites(OpenContainer& file) {
    // What another program wrote is its own, length and time alike.
    if (failed(checkNotWrittenByOthers(file))) return Error::None;
    if (fsSize(file.stream).valueOr(0) > file.lengthToKeep) {
        if (const Error error = fsSetLength(file.stream, file.lengthToKeep); failed(error)) return error;
        // Our own cut must not later look like one made by another program.
        file.lengthHad = file.lengthToKeep;
    }
    // Follows the cut, since changing the length can change the time as well.
    if (file.timeToKeep && fsGetTime(file.stream).valueOr(0) != *file.timeToKeep) {
        // Only its owner may set a file's time, and nothing depends on it.
        (void)fsSetTime(file.stream, *file.timeToKeep);
    }
    return Error::None;
}

}  // namespace

OpenContainer* openContainer(FileIndex file) {
    return isValidFileIndex(file) && containers[raw(file)] ? &*containers[raw(file)] : nullptr;
}

Error rmOpenFile(const FileRef& ref, FileIndex file, Flags<RmOpen> flags, FileSignature signature) {
    if (const Error error = checkSlotIsFree(file); failed(error)) return error;
    // Losing Writable here also means that a missing program file is not created below.
    if (fileExtCode(fileRefGetWholeExtension(ref)) == fileExtCode("EXE") && !flags.has(RmOpen::Create)) {
        flags.clear(RmOpen::Writable);
    }
    // Runs up to twice, and builds a fresh container each time because rmAttachFile consumes it.
    const auto attach = [&] {
        return rmAttachFile({.index = file, .flags = flags, .signature = signature, .ref = ref});
    };

    const Error opening = attach();
    if (opening != Error::FileNotFound || !flags.has(RmOpen::Writable)) return opening;
    // The file was missing, so from here on it is this call's own and may be deleted when the
    // second attempt fails.
    if (const Error error = fsCreate(ref); failed(error)) return error;
    const Error reopening = attach();
    if (failed(reopening)) (void)fsDelete(ref);
    return reopening;
}

Error rmOpenMemoryStore(FileIndex file, FileSignature signature) {
    if (const Error error = checkSlotIsFree(file); failed(error)) return error;
    storageNoteEdit();
    // No stream is opened, so rmFileRef gives nothing and rmFileDataEnd gives -1 for this slot.
    containers[raw(file)] = OpenContainer{.index = file, .flags = RmOpen::Writable, .signature = signature};
    rmNewFileState(*openContainer(file), 0);
    return Error::None;
}

void rmSetFileCheck(FileIndex index, FileSignature signature, FormatGeneration generation) {
    OpenContainer* file = openContainer(index);
    if (!file) return;
    file->signature = signature;
    file->flags.set(RmOpen::PreviousGeneration, generation == FormatGeneration::Previous);
}

// Undoing comes first, so a memory file hands over its contents already cut back to the length to
// keep, and hands over nothing when undoing fails. The stream is closed in either case.
Error closeStream(OpenContainer& file) {
    Error error = file.canWrite() ? undoUncommittedWrites(file) : Error::None;
    if (!failed(error) && file.canWrite() && file.stream.isMemory()) {
        error = fileRefSetMemoryData(file.ref, fsDetachMemory(file.stream).valueOr({}));
    }
    fsClose(file.stream);
    return error;
}

Error rmCloseFile(FileIndex index) {
    OpenContainer* file = openContainer(index);
    if (!file) return Error::None;
    storageNoteEdit();
    // Detaches held records as well, so an old lock cannot store into whatever is opened in this
    // slot next.
    rmCacheDropFile(index);
    const Error error = closeStream(*file);
    containers[raw(index)].reset();
    return error;
}

void rmCloseAll() {
    // What is left behind a commit's end does no harm.
    for (uint16_t slot = 1; slot <= raw(kLastFile); ++slot) (void)rmCloseFile(FileIndex(slot));
}

void rmHoldWrites(FileIndex index) {
    if (OpenContainer* file = openContainer(index)) file->writesHeld = true;
}

// Writes nothing itself: what was put meanwhile stays unwritten in the cache. It also lifts the
// hold that a failed write-through sets.
void rmResumeWrites(FileIndex index) {
    if (OpenContainer* file = openContainer(index)) file->writesHeld = false;
}

bool rmFileIsOpen(FileIndex file) { return openContainer(file) != nullptr; }

bool rmFileIsReadOnly(FileIndex index) {
    const OpenContainer* file = openContainer(index);
    return file && !file->flags.has(RmOpen::Writable);
}

bool rmFileIsPackaged(FileIndex index) {
    const OpenContainer* file = openContainer(index);
    return file && file->packaged;
}

// A disk file answers with its stream's path, a memory file with its stored reference.
std::optional<FileRef> rmFileRef(FileIndex index) {
    const OpenContainer* file = openContainer(index);
    if (!file || !file->stream.isOpen()) return std::nullopt;
    return file->stream.isMemory() ? file->ref : fileRefFromPath(file->stream.path);
}

FileOpenState rmSameFile(FileIndex file, const FileRef& ref) {
    const std::optional<FileRef> own = rmFileRef(file);
    if (!own || !fsSameFile(*own, ref)) return FileOpenState::NotOpen;
    return rmFileIsReadOnly(file) ? FileOpenState::ReadOnly : FileOpenState::Writable;
}

int64_t rmFileDataEnd(FileIndex index) {
    const OpenContainer* file = openContainer(index);
    return file && file->stream.isOpen() ? file->header.usedEnd : -1;
}

// A failed query gives -1 too, and rmReserveRecord then goes ahead without a check.
int64_t rmDiskFree(FileIndex index) {
    const OpenContainer* file = openContainer(index);
    return file && file->stream.host ? fsDiskFreeOfOpen(file->stream).valueOr(-1) : -1;
}

// Two records stored in 100 and 50 bytes add 150 and two directory entries to the header.
// Unwritten records count at their unpacked size, so the copy may turn out smaller.
int64_t rmFileContentSize(FileIndex file) {
    int64_t size = containerHeaderEnd(0);
    for (const RecordId id : rmRecordIds(file)) size += kDirectoryEntrySize + rmStoredRecordSize(id);
    return size;
}

}  // namespace loom
