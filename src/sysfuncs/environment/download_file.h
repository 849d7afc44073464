#pragma once

// The file that a download fills as its bytes come. It lies beside its target under a name of its own and
// takes the target's place only once it is whole, so that a download that fails, is stopped or meets a full
// disk leaves what was there before, and nothing of itself. A file that is open, here or in another program,
// is never taken the place of: `SharingViolation`.

#include <optional>

#include "core/files/file_ref.h"
#include "core/files/fs_file.h"

namespace loom {

class DownloadFile {
public:
    /// Makes the target's folders and the file beside it.
    static Result<DownloadFile> create(const FileRef& target);

    DownloadFile(DownloadFile&& other) noexcept;
    DownloadFile& operator=(DownloadFile&& other) noexcept;
    /// Removes what it wrote, unless it was finished.
    ~DownloadFile();

    Error append(ByteView bytes);
    /// Puts what was written in the target's place.
    Error finish();

private:
    DownloadFile(FileRef target, FileRef part, FsFile file);
    void discard();

    FileRef target_;
    FileRef part_;
    FsFile file_;
    int64_t written_ = 0;
    bool finished_ = false;
};

}  // namespace loom
