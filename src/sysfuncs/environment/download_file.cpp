/*
 * Writes a download into a part file and swaps it in for the target at the end. Creation checks
 * the target, makes the folders and opens the part; appends then follow one another, and finishing
 * replaces the target. One flag tells whether the object still has a part file to clean up.
 */
#include "sysfuncs/environment/download_file.h"

#include "core/files/fs_paths.h"

namespace loom {

Result<DownloadFile> DownloadFile::create(const FileRef& target) {
    if (const Error error = fsCheckMayTakePlace(target); failed(error)) return error;
    if (const Error error = fsMakeFolders(target); failed(error)) return error;
    Result<FileRef> part = fsCreateReplacement(target);
    if (!part) return part.error();
    Result<FsFile> file = fsOpen(*part, FileAccess::ReadWrite);
    // No object exists yet whose destructor would remove the part file, so it is deleted here.
    if (!file) {
        (void)fsDelete(*part);
        return file.error();
    }
    return DownloadFile(target, std::move(*part), std::move(*file));
}

DownloadFile::DownloadFile(FileRef target, FileRef part, FsFile file)
    : target_(std::move(target)), part_(std::move(part)), file_(std::move(file)) {}

// The source is marked finished, so its destructor does not delete the file that now belongs to
// the new object.
DownloadFile::DownloadFile(DownloadFile&& other) noexcept
    : target_(std::move(other.target_)),
      part_(std::move(other.part_)),
      file_(std::move(other.file_)),
      written_(other.written_),
      finished_(std::exchange(other.finished_, true)) {}

DownloadFile& DownloadFile::operator=(DownloadFile&& other) noexcept {
    if (this == &other) return *this;
    // An unfinished download held here is removed before its members are overwritten.
    discard();
    target_ = std::move(other.target_);
    part_ = std::move(other.part_);
    file_ = std::move(other.file_);
    written_ = other.written_;
    finished_ = std::exchange(other.finished_, true);
    return *this;
}

DownloadFile::~DownloadFile() { discard(); }

void DownloadFile::discard() {
    if (finished_) return;
    finished_ = true;
    fsClose(file_);
    (void)fsDelete(part_);
}

Error DownloadFile::append(ByteView bytes) {
    if (const Error error = fsWrite(file_, bytes, written_); failed(error)) return error;
    // The offset moves on only after a successful write.
    written_ += int64_t(bytes.size());
    return Error::None;
}

Error DownloadFile::finish() {
    // The target may have been opened while the bytes came.
    if (const Error error = fsCheckMayTakePlace(target_); failed(error)) return error;
    if (const Error error = fsReplace(file_, target_); failed(error)) return error;
    fsClose(file_);
    // Set only after the replacement, so that after any failure above the destructor still removes
    // the part file.
    finished_ = true;
    return Error::None;
}

}  // namespace loom
