/*
 * Turns the host's errno numbers into the program's own errors, several numbers often sharing one.
 * Where a path is given, a missing file is told apart from a missing folder.
 */
#include "platform/system/host_errors.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace loom {

Error errorFromHost(int number) {
    switch (number) {
    case 0: return Error::None;
    case ENOENT: return Error::FileNotFound;
    case ENOTDIR:
    case ELOOP: return Error::PathNotFound;
    case EMFILE:
    case ENFILE: return Error::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR: return Error::AccessDenied;
    case EBADF: return Error::InvalidHandle;
    case ENOMEM: return Error::OutOfMemory;
    case EROFS: return Error::WriteProtected;
    case EBUSY:
    case ETXTBSY: return Error::SharingViolation;
    case EEXIST: return Error::FileExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return Error::DiskFull;
    case ENOTEMPTY: return Error::FolderNotEmpty;
    case EINVAL: return Error::InvalidArgument;
    case ENOEXEC: return Error::BadExecutable;
    case ENAMETOOLONG: return Error::BadFileName;
    // A number without a case still counts as a failure; only 0 gives success.
    default: return Error::UnusableFile;
    }
}

Error lastHostError() { return errorFromHost(errno); }

Error lastHostError(const std::string& hostPath) {
    // Taken first, because the access call below may change errno. When "/a/b/c" is not found, the
    // result is PathNotFound if "/a/b" is missing too.
    const Error error = lastHostError();
    if (error != Error::FileNotFound) return error;
    const bool folderExists = access(std::filesystem::path(hostPath).parent_path().c_str(), F_OK) == 0;
    return folderExists ? error : Error::PathNotFound;
}

}  // namespace loom
