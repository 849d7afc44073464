/*
 * Opens, reads, writes and replaces host files under share locks, addressing bytes by offset so
 * that an open file has no position to keep in step. A HostFile owns one descriptor, and its lock
 * goes when that descriptor is closed. Opening runs from path to descriptor, folder check, lock
 * and identity check, and empties the file last. Creating, writing, resizing and flushing first
 * ask nextFileFault whether they are to fail. Of the whole-file functions, reading fills one
 * block, while writing fills a separate replacement and then puts it in the old file's place.
 */
#include "platform/system/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/base/scope.h"
#include "platform/system/file_faults.h"
#include "platform/system/file_system.h"
#include "platform/system/host_errors.h"
#include "platform/system/kept_listings.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

constexpr int kOpenAttempts = 3;
constexpr mode_t kNewFileMode = 0666;
constexpr mode_t kAnyWriteMode = S_IWUSR | S_IWGRP | S_IWOTH;

/// Programs that we start must not inherit our locks, and opening a pipe must not hang.
constexpr int kAlwaysFlags = O_CLOEXEC | O_NONBLOCK;

// CreateOrTruncate gets O_CREAT but no O_TRUNC, because HostFile::open empties the file itself
// once the lock is settled. O_EXCL makes CreateNew fail on a name that is taken.
int openFlags(FileAccess access, FileCreation creation) {
    int flags = kAlwaysFlags;
    const bool reads = access == FileAccess::Read || access == FileAccess::ReadBesideWriter;
    flags |= reads ? O_RDONLY : access == FileAccess::Write ? O_WRONLY : O_RDWR;
    if (creation != FileCreation::OpenExisting) flags |= O_CREAT;
    if (creation == FileCreation::CreateNew) flags |= O_EXCL;
    return flags;
}

/// The lock belongs to this one opening of the file, so it also holds against our own process. On a
/// volume that has no locks the file is used without one.
bool takeShareLock(int descriptor, FileAccess access) {
    const bool reads = access == FileAccess::Read || access == FileAccess::ReadBesideWriter;
    // The fields left out are zero: the lock then covers the file from its start to its end
    // however far it grows, and l_pid has the 0 that this kind of lock demands.
    struct flock lock = {.l_type = short(reads ? F_RDLCK : F_WRLCK)};
    if (fcntl(descriptor, F_OFD_SETLK, &lock) == 0) return true;
    // EAGAIN and EACCES mean that another opening holds a conflicting lock. ReadBesideWriter goes
    // on without a lock even then.
    return (errno != EAGAIN && errno != EACCES) || access == FileAccess::ReadBesideWriter;
}

// Read-only goes by the mode bits alone here: 0444 counts as read-only and 0644 does not, whoever
// asks.
FileStatus statusFrom(const struct stat& facts) {
    return {.identity = {facts.st_dev, facts.st_ino},
            .size = facts.st_size,
            .modified = facts.st_mtime,
            .modifiedNanoseconds = int32_t(facts.st_mtim.tv_nsec),
            .isFolder = S_ISDIR(facts.st_mode),
            .readOnly = (facts.st_mode & kAnyWriteMode) == 0,
            .executable = S_ISREG(facts.st_mode) && (facts.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0};
}

// pwrite may take less than it was given, so the view and the offset move on together until
// nothing is left. Empty data succeeds without a call.
Error writeAll(int descriptor, int64_t offset, ByteView data) {
    while (!data.empty()) {
        const ssize_t count = pwrite(descriptor, data.data(), data.size(), offset);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return lastHostError();
        if (count == 0) return Error::DiskFull;
        data = data.subspan(count);
        offset += count;
    }
    return Error::None;
}

}  // namespace

Result<HostFile> HostFile::open(std::string_view path, FileAccess access, FileCreation creation) {
    // A new or emptied file is never one whose name only differs in case.
    const bool writesAnew = creation == FileCreation::CreateOrTruncate || creation == FileCreation::CreateNew;
    const std::optional<std::string> hostPath = writesAnew ? pathToHostForWriting(path) : pathToHost(path);
    if (!hostPath) return Error::PathNotFound;
    if (creation != FileCreation::OpenExisting) {
        if (const Error fault = nextFileFault(FileChange::Create).error; failed(fault)) return fault;
    }

    // A round that finds another file under the name starts over, and the HostFile going out of
    // scope closes the descriptor along with its lock. A lock held by others ends the loop at
    // once, without waiting.
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        HostFile file(::open(hostPath->c_str(), openFlags(access, creation), kNewFileMode));
        if (file.descriptor_ < 0) return lastHostError(*hostPath);
        // Noted straight after the open, since the file exists from here on even if a later step
        // fails.
        if (creation != FileCreation::OpenExisting) keptListingAdded(*hostPath);
        const Result<FileStatus> opened = file.status();
        if (!opened) return opened.error();
        // The host lets a folder be opened for reading, so a folder has to be turned away here.
        if (opened->isFolder) return Error::AccessDenied;
        if (!takeShareLock(file.descriptor_, access)) break;

        // Between our open and our lock, a writer may have put another file in its place.
        const Result<FileStatus> named = fileStatus(path);
        if (!named || named->identity != opened->identity) continue;

        // Emptying comes after the lock, so that an open refused with SharingViolation leaves the
        // contents whole.
        if (creation == FileCreation::CreateOrTruncate && opened->size > 0) {
            if (const Error error = file.setSize(0); failed(error)) return error;
        }
        return file;
    }
    return Error::SharingViolation;
}

HostFile::HostFile(HostFile&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

// The old descriptor ends up in the local object, whose destructor closes it on return. An object
// moved onto itself gets its own descriptor back.
HostFile& HostFile::operator=(HostFile&& other) noexcept {
    HostFile taken(std::move(other));
    std::swap(descriptor_, taken.descriptor_);
    return *this;
}

HostFile::~HostFile() {
    if (descriptor_ >= 0) close(descriptor_);
}

Result<size_t> HostFile::read(int64_t offset, ByteSpan buffer) const {
    size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t count = pread(descriptor_, buffer.data() + done, buffer.size() - done, offset + done);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return lastHostError();
        // Zero bytes mean the end of the file. Asking for 8 bytes at offset 6 of a 10-byte file
        // gives 4, then 0, and the result is 4.
        if (count == 0) break;
        done += count;
    }
    return done;
}

Error HostFile::write(int64_t offset, ByteView data) {
    const FileFault fault = nextFileFault(FileChange::Write);
    if (!failed(fault.error)) return writeAll(descriptor_, offset, data);
    // A torn fault leaves the first half behind, 3 bytes of 7. The caller gets the fault's error
    // whatever this write returns.
    if (fault.torn) (void)writeAll(descriptor_, offset, data.first(data.size() / 2));
    return fault.error;
}

Error HostFile::setSize(int64_t size) {
    if (const Error fault = nextFileFault(FileChange::SetSize).error; failed(fault)) return fault;
    return ftruncate(descriptor_, size) == 0 ? Error::None : lastHostError();
}

Error HostFile::flush() {
    if (const Error fault = nextFileFault(FileChange::Flush).error; failed(fault)) return fault;
    return fdatasync(descriptor_) == 0 ? Error::None : lastHostError();
}

Result<FileStatus> HostFile::status() const {
    struct stat facts;
    if (fstat(descriptor_, &facts) != 0) return lastHostError();
    return statusFrom(facts);
}

Error HostFile::setModified(int64_t wallSeconds) {
    // UTIME_OMIT leaves the access time alone. The nanoseconds of the new time are 0.
    const timespec accessedAndModified[] = {{.tv_nsec = UTIME_OMIT}, {.tv_sec = wallSeconds}};
    return futimens(descriptor_, accessedAndModified) == 0 ? Error::None : lastHostError();
}

Result<FileStatus> fileStatus(std::string_view path) {
    const std::optional<std::string> hostPath = pathToHost(path);
    if (!hostPath) return Error::PathNotFound;
    struct stat facts;
    if (stat(hostPath->c_str(), &facts) != 0) return lastHostError(*hostPath);
    FileStatus status = statusFrom(facts);
    // Mode bits do not tell whether this user may write, nor whether the volume is mounted
    // read-only; access asks the host for both.
    if (access(hostPath->c_str(), W_OK) != 0) status.readOnly = true;
    return status;
}

FileUse fileUse(std::string_view path) {
    const int descriptor = ::open(pathToHost(path).value_or("").c_str(), O_RDONLY | kAlwaysFlags);
    if (descriptor < 0) return FileUse::None;
    const ScopeExit closer([descriptor] { close(descriptor); });

    struct flock obstacle = {.l_type = F_WRLCK};
    // This asks whether a write lock would be refused, without placing one, and any share lock
    // stands in its way. The kind of lock found then tells a writer from readers. The answer holds
    // for this moment only.
    if (fcntl(descriptor, F_OFD_GETLK, &obstacle) != 0 || obstacle.l_type == F_UNLCK) return FileUse::None;
    return obstacle.l_type == F_WRLCK ? FileUse::Writing : FileUse::Reading;
}

Result<Bytes> readWholeFile(std::string_view path) {
    const Result<HostFile> file = HostFile::open(path, FileAccess::Read);
    if (!file) return file.error();
    const Result<FileStatus> status = file->status();
    if (!status) return status.error();
    if (status->size > INT32_MAX) return Error::OutOfMemory;

    // A file larger than the memory left is as large as one beyond any block.
    Bytes contents;
    try {
        contents.resize(status->size);
    } catch (const std::bad_alloc&) {
        return Error::OutOfMemory;
    }
    const Result<size_t> count = file->read(0, contents);
    if (!count) return count.error();
    // The file may have given fewer bytes than its status promised, so the block is cut to what
    // was read.
    contents.resize(*count);
    return contents;
}

Error writeWholeFile(std::string_view path, ByteView contents) {
    // The old file is not opened for writing below, so its read-only state has to be asked for. A
    // file that does not exist yet passes.
    if (const Result<FileStatus> old = fileStatus(path); old && old->readOnly) return Error::AccessDenied;
    if (fileUse(path) == FileUse::Writing) return Error::SharingViolation;

    const Result<std::string> replacement = createReplacementFile(path);
    if (!replacement) return replacement.error();
    // The function literal closes the replacement, and so drops its lock, before replaceFile runs.
    const Error error = [&] {
        Result<HostFile> file = HostFile::open(*replacement, FileAccess::Write);
        return file ? file->write(0, contents) : file.error();
    }();
    const Error outcome = failed(error) ? error : replaceFile(*replacement, path);
    // The replacement goes after a failed write as well as after a failed swap. The first error is
    // the one reported.
    if (failed(outcome)) (void)removePath(*replacement);
    return outcome;
}

}  // namespace loom
