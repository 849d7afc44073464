#pragma once

// Opening, committing, copying and closing container files. Between two commits nothing that the header
// on disk names is overwritten, so a failure or a crash at any moment leaves the last commit intact.

#include <optional>

#include "core/files/file_ref.h"
#include "storage/container/kind_block.h"
#include "storage/records/file_indexes.h"

namespace loom {

enum class RmOpen : uint8_t {
    Writable = 1,      ///< Without it, puts stay in memory and commits do nothing.
    WriteThrough = 2,  ///< A put goes to the file at once, so the record may leave memory before a commit.
    Create = 4,        ///< Starts an empty container behind whatever the file holds.
    ReuseAtOnce = 8,   ///< Replaced records give up their space before the commit. Not safe in a crash.
    NoDirty = 16,      ///< Commits do not write what was put.
    AcceptEmpty = 32,  ///< An empty writable file is taken as a new container.
    PreviousGeneration = 64,
    BesideWriter = 128,  ///< Read-only, and opens while another program is writing the file.
};

/// Both close every file without a commit, and empty the cache.
void rmInit();
void rmCloseAll();

/// A program file ("exe") is only read, unless a container is created behind it. A missing file is created
/// when the open is writable, and removed again when that fails; any other failure leaves the file untouched
/// and the slot closed. A writable memory file gets its new contents when it is closed. The slot must be
/// closed.
Error rmOpenFile(const FileRef& ref, FileIndex file, Flags<RmOpen> flags, FileSignature signature);

/// A store without a file, whose records stay in memory.
Error rmOpenMemoryStore(FileIndex file, FileSignature signature);

/// Changes the kind block that commits and copies write.
void rmSetFileCheck(FileIndex file, FileSignature signature,
                    FormatGeneration generation = FormatGeneration::Current);

enum class Compaction : uint8_t {
    None = 0,
    NewPart = 1,    ///< Closes the holes in what was added since the last commit.
    WholeFile = 2,  ///< By way of a temporary file, when there is an earlier commit to keep; also unchanged.
};

/// Makes all changes durable in one step. After a failure the file holds the old state or the new, no
/// change is lost from memory, and the call can be repeated. A file that was removed or replaced while it
/// was open, or could not be flushed, is written anew under its name.
Error rmCommitFile(FileIndex file, Compaction compaction = Compaction::None);

enum class AfterCopy : uint8_t {
    StayOnSource,
    ContinueOnTarget,  ///< Writable from then on; the source stays as at its last commit.
};

/// Writes the file with all its changes and without holes as `target`, which is created or replaced in
/// one step. Refuses a target that is open or read-only. A failure changes nothing in the slot.
Error rmCopyFileTo(FileIndex file, const FileRef& target, AfterCopy after);

/// Drops what was not committed. Closing a closed slot does nothing.
Error rmCloseFile(FileIndex file);

bool rmFileIsOpen(FileIndex file);
bool rmFileIsReadOnly(FileIndex file);
/// A packaged course or library: it is only ever played, never edited or saved.
bool rmFileIsPackaged(FileIndex file);

/// What it was opened by or last copied to; nothing for a closed slot and for a store without a file.
std::optional<FileRef> rmFileRef(FileIndex file);

/// The numbers are those with which copies of the program answer each other.
enum class FileOpenState : uint8_t { ReadOnly = 0, Writable = 1, NotOpen = 2 };

/// Whether `ref` names the file that is open in this slot.
FileOpenState rmSameFile(FileIndex file, const FileRef& ref);

/// The file's length at its last commit, and the free bytes on its volume; -1 without a file.
int64_t rmFileDataEnd(FileIndex file);
int64_t rmDiskFree(FileIndex file);

/// About how long a copy of the file would be.
int64_t rmFileContentSize(FileIndex file);

// ---- Writing a packaged file: open it new and write-through, size its directory, put the records in
// the order of their numbers, compress them, commit.

enum class DirectoryForm : uint8_t {
    Ordinary,
    Compact,  ///< A record is stored as it is until `rmCompressRecords`, and cannot grow once it is put.
};

/// Places the directory in front of the records.
Error rmDirResize(FileIndex file, DirectoryForm form, size_t recordCount);

/// Compresses the records of a file that was never committed, and closes them up. `kBadRecordType` when
/// one is not of a course's types, or they do not lie in order. A failure leaves the file useless.
Error rmCompressRecords(FileIndex file);

}  // namespace loom
