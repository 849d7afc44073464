#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

enum class FileAccess : uint8_t {
    Read,
    Write,
    ReadWrite,
    /// Reading that another program's writing does not refuse; others are not kept from writing either.
    ReadBesideWriter,
};

enum class FileCreation : uint8_t {
    OpenExisting,
    OpenOrCreate,
    CreateOrTruncate,
    CreateNew,  ///< `Error::FileExists` when the name is taken.
};

/// Tells files apart whatever they are called.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t node = 0;

    friend bool operator==(FileIdentity, FileIdentity) = default;
};

struct FileStatus {
    FileIdentity identity;
    int64_t size = 0;
    int64_t modified = 0;             ///< Wall-clock seconds.
    int32_t modifiedNanoseconds = 0;  ///< Within that second.
    bool isFolder = false;
    bool readOnly = false;
    bool executable = false;  ///< A file, not a folder, that has an execute bit set.
};

/// An open file of the host, closed by its destructor. While it is open it holds a share lock: a file
/// has one writer or any number of readers, in this process and across processes, and an open that
/// would break that rule fails with `Error::SharingViolation` before it changes anything.
class HostFile {
public:
    static Result<HostFile> open(std::string_view path, FileAccess access,
                                 FileCreation creation = FileCreation::OpenExisting);

    HostFile(HostFile&& other) noexcept;
    HostFile& operator=(HostFile&& other) noexcept;
    ~HostFile();

    /// Gives fewer bytes than asked for only at the end of the file.
    Result<size_t> read(int64_t offset, ByteSpan buffer) const;
    /// Writes everything or fails.
    Error write(int64_t offset, ByteView data);
    Error setSize(int64_t size);
    /// Returns when what was written is on the disk.
    Error flush();

    Result<FileStatus> status() const;
    Error setModified(int64_t wallSeconds);

private:
    explicit HostFile(int descriptor) : descriptor_(descriptor) {}

    int descriptor_;
};

Result<Bytes> readWholeFile(std::string_view path);

/// Gives the file new contents in one step: after a failure or a crash it holds the old ones or the new.
Error writeWholeFile(std::string_view path, ByteView contents);

}  // namespace loom
