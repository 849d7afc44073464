#pragma once

// Open files. A file on disk and a memory file answer the same calls. Every call returns its own error;
// there is no last error to fetch, and nothing to start or end.

#include <functional>
#include <optional>

#include "core/files/file_ref.h"
#include "platform/system/host_file.h"

namespace loom {

/// An open file, closed by its destructor; the default one is closed. Calls on a closed file fail with
/// `Error::InvalidHandle`. Its members belong to the functions below.
struct FsFile {
    std::optional<HostFile> host;
    std::string path;  ///< Absolute; empty for a memory file.
    std::optional<Bytes> memory;
    int64_t position = 0;

    bool isOpen() const { return host || memory; }
    bool isMemory() const { return memory.has_value(); }
};

enum class SeekOrigin : uint8_t { Start, Current, End };

/// Opens an existing file. It can have one writer or any number of readers, counting all running copies
/// of the program and this one; otherwise the result is `Error::SharingViolation`.
/// A memory file is opened as a private copy: see `fsDetachMemory`.
Result<FsFile> fsOpen(const FileRef& ref, FileAccess access = FileAccess::Read);

void fsClose(FsFile& file);

/// Closes a memory file and hands over its bytes; `Error::FileNotFound` for any other.
Result<Bytes> fsDetachMemory(FsFile& file);

/// Gives the new position. That of a memory file must lie within it or at its end.
Result<int64_t> fsSeek(FsFile& file, int64_t offset, SeekOrigin origin = SeekOrigin::Start);

/// Seeks, then reads; gives fewer bytes than asked for only at the end of the file.
Result<size_t> fsRead(FsFile& file, ByteSpan buffer, int64_t offset, SeekOrigin origin = SeekOrigin::Start);

/// Fills the whole buffer, or fails with `Error::EndOfFile`.
Error fsReadExact(FsFile& file, ByteSpan buffer, int64_t offset, SeekOrigin origin = SeekOrigin::Start);

/// Seeks, then writes all the bytes or fails.
Error fsWrite(FsFile& file, ByteView data, int64_t offset, SeekOrigin origin = SeekOrigin::Start);

/// Cuts the file, or lengthens it with zeros.
Error fsSetLength(FsFile& file, int64_t length);

Result<int64_t> fsSize(const FsFile& file);

/// Returns when what was written is on the disk, or with the reason why it is not.
Error fsFlush(FsFile& file);

/// The time of the last write in wall-clock seconds; a memory file has none.
Result<int64_t> fsGetTime(const FsFile& file);
Error fsSetTime(FsFile& file, int64_t wallSeconds);

/// Free bytes on the volume that holds the file, capped like `fileRefDiskFree`.
Result<int32_t> fsDiskFreeOfOpen(const FsFile& file);

/// False when its path no longer leads to the open file: the disk was changed, or someone removed or
/// replaced the file. Always true of a memory file.
bool fsIsStillInPlace(const FsFile& file);

/// Flushes the open file and puts it in the place of `target` in one step (see `fsCreateReplacement`).
/// It stays open under its new name, so its lock never lapses.
Error fsReplace(FsFile& replacement, const FileRef& target);

enum class CopyMode : uint8_t { Overwrite, Append };

/// Told how far a copy has come, in thousandths; returns false to cancel it.
using CopyProgress = std::function<bool(int permille)>;

/// Copies all of `source`. After a failure or `Error::Cancelled` the destination is partly written.
Error fsCopyFile(FsFile& source, FsFile& destination, CopyMode mode = CopyMode::Overwrite,
                 const CopyProgress& progress = {});

/// All the bytes of a file.
Result<Bytes> fsReadFile(const FileRef& ref);

/// Creates a file or gives it new contents, in one step.
Error fsWriteFile(const FileRef& ref, ByteView contents);

}  // namespace loom
