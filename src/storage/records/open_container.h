#pragma once

// Private to this folder: an open container file and the rules by which its space is given out.

#include "core/files/fs_file.h"
#include "storage/container/directory.h"
#include "storage/container/free_space.h"
#include "storage/records/background_packing.h"
#include "storage/records/record_files.h"

namespace loom {

struct OpenContainer {
    FileIndex index{};
    Flags<RmOpen> flags;
    FileSignature signature{};
    FileRef ref;
    FsFile stream;  ///< Closed for a store without a file.
    FileOffset dataStart = 0;

    StorageFileHeader header;  ///< As it was last read or written.
    /// The directory that the header names, as it was last read or written; empty when not known.
    Bytes directoryOnDisk;
    /// A header's write reported failure, so the disk may hold it or the one before.
    bool headerUncertain = false;
    Directory directory;
    FreeSpace freeSpace;
    FileOffset usedEnd = 0;  ///< The high-water mark of the space given out.
    /// Up to here the file may be named by a header on disk, also by one whose commit reported failure.
    FileOffset protectedEnd = 0;

    bool changed = false;
    /// The system may have dropped what it could not write, and would not say so at the next flush.
    bool flushFailed = false;
    bool writesHeld = false;  ///< See `rmHoldWrites`.
    bool packaged = false;    ///< It was read with a compact directory, and cannot change.

    /// Of a file that is being packaged.
    DirectoryForm directoryForm = DirectoryForm::Ordinary;
    Extent reservedDirectory;

    /// What a close puts back unless a commit came first.
    FileOffset lengthToKeep = 0;
    /// The least length that the file has had since the open, by its length then and what was written
    /// here since: one that is shorter now was cut by another program.
    FileOffset lengthHad = 0;
    std::optional<int64_t> timeToKeep;

    bool canWrite() const { return flags.has(RmOpen::Writable) && stream.isOpen(); }
    bool hasCommit() const { return protectedEnd > dataStart; }
    FileOffset recordsStart() const { return containerHeaderEnd(dataStart); }
    FormatGeneration generation() const {
        return flags.has(RmOpen::PreviousGeneration) ? FormatGeneration::Previous : FormatGeneration::Current;
    }
};

/// Null for a closed slot.
OpenContainer* openContainer(FileIndex file);

/// SharingViolation when another program has written over or cut a file that has a commit here: its header
/// or directory on the disk is not the one last read or written.
Error checkNotWrittenByOthers(OpenContainer& file);

/// Undoes what was written since the last commit, as far as length and time go, and closes the stream.
Error closeStream(OpenContainer& file);

Result<Bytes> rmReadAt(FsFile& stream, Extent extent);
/// The offset may lie past the end.
Error rmWriteAt(FsFile& stream, ByteView data, FileOffset offset);
/// Whether the file is shorter than it has been since the open, since another program cut it.
bool rmWasCutByOthers(const OpenContainer& file);
/// The same into the file's own stream. SharingViolation, and nothing written, at an offset past the end of
/// a file that another program has cut: the gap would read as zeros where records of the file lay.
Error rmWriteInto(OpenContainer& file, ByteView data, FileOffset offset);

/// The best hole, or else the used end.
Result<Extent> rmAllocSpace(OpenContainer& file, FileOffset length);
/// Takes back space that no header on disk names.
void rmFreeExtentAdd(OpenContainer& file, Extent extent);
/// Takes back a record's space, or leaves it behind until the next commit when the last one names it.
void releaseRecordSpace(OpenContainer& file, const DirectoryEntry& entry);

/// The holes between the header, the records and a directory at `directoryPlace`.
FreeSpace rmBuildFreeList(const OpenContainer& file, Extent directoryPlace);

/// A record's content in the form in which it is stored.
class PackedRecord {
public:
    /// Takes the compressed form from `packing` when that was made of this content.
    PackedRecord(ByteView content, bool compress, const BackgroundPacking* packing = nullptr);
    /// With the compressed form already made; none stores the content as it is.
    PackedRecord(ByteView content, std::optional<Bytes> compressed)
        : content_(content), compressed_(std::move(compressed)) {}

    ByteView bytes() const { return compressed_ ? ByteView(*compressed_) : content_; }
    /// Makes the entry say that these bytes lie at `offset`.
    void describeIn(DirectoryEntry& entry, FileOffset offset) const;

private:
    ByteView content_;
    std::optional<Bytes> compressed_;
};

/// Whether a failing write may ruin the record's stored bytes, because memory still has them.
enum class Overwrite : bool { Never, Allowed };

/// Writes a record into space of its own and updates its entry; a failure leaves the entry as it was.
Error writeRecord(OpenContainer& file, DirectoryEntry& entry, ByteView content, Overwrite overwrite,
                  const BackgroundPacking* packing = nullptr);

/// Slides the records that no commit names down over the holes between them.
Error rmCompactFile(OpenContainer& file);

/// Writes the file anew under its own name and goes on with that.
Error rewriteContainer(OpenContainer& file);

}  // namespace loom
