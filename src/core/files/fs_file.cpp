/*
 * Serves reads, writes and size changes on an open file that is either a host file or bytes held
 * in memory. Reads and writes first go through `fsSeek`, which checks that the file is open and
 * sets the position; the memory helpers rely on that check. The position then advances by what was
 * transferred. Copying is built from these calls, and reads from disk are timed and passed to the
 * network profile.
 */
#include "core/files/fs_file.h"

#include "core/files/net_profile.h"
#include "platform/system/clock.h"

#include <algorithm>

#include "core/files/fs_paths.h"
#include "core/files/local_path.h"

namespace loom {
namespace {

constexpr int64_t kMaxMemoryFileSize = INT32_MAX;
constexpr int64_t kCopyBlockSize = 128 * 1024;
constexpr int kWholeInPermille = 1000;

Error resizeMemory(Bytes& memory, int64_t length) {
    // A memory file that would grow too large fails like a full disk and keeps its old bytes.
    // Callers rule out a negative length.
    if (length > kMaxMemoryFileSize) return Error::DiskFull;
    memory.resize(length);
    return Error::None;
}

size_t readMemory(ByteView memory, int64_t position, ByteSpan buffer) {
    // `position` must not exceed the size, or the unsigned subtraction would wrap to a huge count.
    // With 10 bytes, position 8 and a buffer of 4, the count is 2.
    const size_t count = std::min<size_t>(buffer.size(), memory.size() - position);
    std::copy_n(memory.begin() + position, count, buffer.begin());
    return count;
}

Error writeMemory(Bytes& memory, int64_t position, ByteView data) {
    // The larger of the two, so that a write in the middle does not cut the file. Writing 5 bytes
    // at position 8 of a 10-byte file gives 13; writing 1 byte there leaves 10.
    const int64_t length = std::max(memory.size(), position + data.size());
    if (const Error error = resizeMemory(memory, length); failed(error)) return error;
    std::copy(data.begin(), data.end(), memory.begin() + position);
    return Error::None;
}

// Also refuses a memory file, which has no host, with `Error::InvalidHandle`.
Result<FileStatus> hostStatus(const FsFile& file) {
    if (!file.host) return Error::InvalidHandle;
    return file.host->status();
}

}  // namespace

Result<FsFile> fsOpen(const FileRef& ref, FileAccess access) {
    // `access` plays no part for a memory file. Changes stay in this copy until the caller
    // detaches the bytes and stores them.
    if (ref.memory) return FsFile{.memory = *ref.memory};
    const Result<std::string> path = localPathOf(ref);
    if (!path) return path.error();
    Result<HostFile> file = HostFile::open(*path, access);
    if (!file) return file.error();
    return FsFile{.host = std::move(*file), .path = *path};
}

void fsClose(FsFile& file) { file = {}; }

Result<Bytes> fsDetachMemory(FsFile& file) {
    if (!file.memory) return Error::FileNotFound;
    // The exchange leaves `file` closed and moves the bytes out of its old value without copying
    // them.
    return *std::exchange(file, {}).memory;
}

Result<int64_t> fsSeek(FsFile& file, int64_t offset, SeekOrigin origin) {
    if (!file.isOpen()) return Error::InvalidHandle;
    const Result<int64_t> base = origin == SeekOrigin::End       ? fsSize(file)
                                 : origin == SeekOrigin::Current ? file.position
                                                                 : 0;
    if (!base) return base;
    // From the end, a negative offset leads into the file: -10 in a file of 100 bytes gives 90.
    const int64_t position = *base + offset;
    // A host file may be positioned past its end, a memory file may not. A refused seek leaves the
    // old position.
    if (position < 0 || (file.memory && position > std::ssize(*file.memory))) return Error::InvalidArgument;
    file.position = position;
    return position;
}

Result<size_t> fsRead(FsFile& file, ByteSpan buffer, int64_t offset, SeekOrigin origin) {
    const Result<int64_t> position = fsSeek(file, offset, origin);
    if (!position) return position.error();
    if (file.memory) {
        const Result<size_t> count = readMemory(*file.memory, *position, buffer);
        file.position += count.valueOr(0);
        return count;
    }
    const uint64_t start = machineMicroseconds();
    const Result<size_t> count = file.host->read(*position, buffer);
    // Advances by what was really read. After a failed read the position stays where the seek put
    // it.
    file.position += count.valueOr(0);
    netProfFileRead(file.path, int64_t(count.valueOr(0)), machineMicroseconds() - start);
    return count;
}

Error fsReadExact(FsFile& file, ByteSpan buffer, int64_t offset, SeekOrigin origin) {
    const Result<size_t> count = fsRead(file, buffer, offset, origin);
    // On success `count.error()` is `Error::None`. A short read has already filled part of the
    // buffer and moved the position.
    return count && *count < buffer.size() ? Error::EndOfFile : count.error();
}

Error fsWrite(FsFile& file, ByteView data, int64_t offset, SeekOrigin origin) {
    const Result<int64_t> position = fsSeek(file, offset, origin);
    if (!position) return position.error();
    const Error error =
        file.memory ? writeMemory(*file.memory, *position, data) : file.host->write(*position, data);
    if (!failed(error)) file.position += data.size();
    return error;
}

Error fsSetLength(FsFile& file, int64_t length) {
    const Result<int64_t> size = fsSize(file);
    // When the length is already right, `size.error()` is `Error::None` and the file is not
    // touched.
    if (!size || *size == length) return size.error();
    if (length < 0) return Error::InvalidArgument;
    // Without this, cutting a memory file could leave the position beyond its end, where the
    // memory helpers must not start.
    file.position = std::min(file.position, length);
    return file.memory ? resizeMemory(*file.memory, length) : file.host->setSize(length);
}

Result<int64_t> fsSize(const FsFile& file) {
    if (file.memory) return std::ssize(*file.memory);
    const Result<FileStatus> status = hostStatus(file);
    if (!status) return status.error();
    return status->size;
}

Error fsFlush(FsFile& file) {
    if (!file.isOpen()) return Error::InvalidHandle;
    return file.host ? file.host->flush() : Error::None;
}

Result<int64_t> fsGetTime(const FsFile& file) {
    const Result<FileStatus> status = hostStatus(file);
    if (!status) return status.error();
    return status->modified;
}

Error fsSetTime(FsFile& file, int64_t wallSeconds) {
    return file.host ? file.host->setModified(wallSeconds) : Error::InvalidHandle;
}

Result<int32_t> fsDiskFreeOfOpen(const FsFile& file) {
    if (!file.host) return Error::InvalidArgument;
    return fileRefDiskFree(fileRefFromPath(file.path));
}

bool fsIsStillInPlace(const FsFile& file) {
    if (file.memory) return true;
    const Result<FileStatus> opened = hostStatus(file);
    const Result<FileStatus> named = fileStatus(file.path);
    // Compares the file behind the open handle with the one now found under the path, so another
    // file of the same name does not pass. A closed file gives false.
    return opened && named && opened->identity == named->identity;
}

Error fsReplace(FsFile& replacement, const FileRef& target) {
    if (!replacement.host) return Error::InvalidHandle;
    const Error error = fsReplace(fileRefFromPath(replacement.path), target);
    // From here on, checks that go by path, such as `fsIsStillInPlace`, must look at the target's
    // name.
    if (!failed(error)) replacement.path = fileRefGetAbsolutePath(target);
    return error;
}

Error fsCopyFile(FsFile& source, FsFile& destination, CopyMode mode, const CopyProgress& progress) {
    const Result<int64_t> size = fsSize(source);
    if (!size) return size.error();
    const Result<int64_t> start = mode == CopyMode::Append ? fsSize(destination) : 0;
    if (!start) return start.error();

    Bytes block;
    // `done` is an explicit offset for both files, so their positions on entry do not matter.
    // `block` lives outside the loop because the step adds its size.
    for (int64_t done = 0; done < *size; done += block.size()) {
        block.resize(std::min(*size - done, kCopyBlockSize));
        // Counts the current block as done. A copy of 300 KB goes in blocks of 128, 128 and 44 KB
        // and reports 426, 853 and 1000, each twice: before and after the write.
        const int permille = int((done + block.size()) * kWholeInPermille / *size);
        if (const Error error = fsReadExact(source, block, done); failed(error)) return error;
        if (progress && !progress(permille)) return Error::Cancelled;
        if (const Error error = fsWrite(destination, block, *start + done); failed(error)) return error;
        if (progress && !progress(permille)) return Error::Cancelled;
    }
    // Cuts what is left of a longer destination in `Overwrite` mode; with an empty source this
    // empties it. After an append the length already fits.
    return fsSetLength(destination, *start + *size);
}

Result<Bytes> fsReadFile(const FileRef& ref) {
    if (ref.memory) return *ref.memory;
    const Result<std::string> path = localPathOf(ref);
    if (!path) return path.error();
    const uint64_t start = machineMicroseconds();
    Result<Bytes> contents = readWholeFile(*path);
    if (contents) netProfFileRead(ref.path, int64_t(contents->size()), machineMicroseconds() - start);
    return contents;
}

Error fsWriteFile(const FileRef& ref, ByteView contents) {
    // A memory reference gets its own copy, since `contents` is only a view of the caller's bytes.
    if (ref.memory) return fileRefSetMemoryData(ref, copyOf(contents));
    const Result<std::string> path = localPathOf(ref);
    return path ? writeWholeFile(*path, contents) : path.error();
}

}  // namespace loom
