// Creating, moving, replacing and removing files and folders.

#include "platform/system/file_system.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/system/file_faults.h"
#include "platform/system/host_errors.h"
#include "platform/system/kept_listings.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kPrivateMode = 0600;
constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kOrdinaryMode = 0666;
constexpr int kNamingAttempts = 100;
constexpr uint32_t kUniqueNumbers = 1'000'000;
constexpr pid_t kHighestProcessId = 1 << 22;
constexpr std::string_view kReplacementPrefix = "saving-";
constexpr std::string_view kUniqueFileSuffix = ".tmp";

Error errorOf(const std::error_code& problem) { return errorFromHost(problem.value()); }

/// The host path, less any final separator.
std::optional<fs::path> hostEntry(std::string_view path) {
    const std::optional<std::string> hostPath = pathToHost(path);
    if (!hostPath) return std::nullopt;
    const fs::path entry = *hostPath;
    return entry.has_filename() ? entry : entry.parent_path();
}

/// The host path of a file to be written, whose own name is never matched without regard to case.
std::optional<fs::path> hostEntryForWriting(std::string_view path) {
    const std::optional<std::string> hostPath = pathToHostForWriting(path);
    if (!hostPath) return std::nullopt;
    const fs::path entry = *hostPath;
    return entry.has_filename() ? entry : entry.parent_path();
}

/// Where the bytes of the file to be written really are, or would be.
std::optional<fs::path> hostEntryBehindLinks(std::string_view path) {
    const std::optional<fs::path> entry = hostEntryForWriting(path);
    if (!entry) return std::nullopt;
    std::error_code problem;
    const fs::path real = fs::canonical(*entry, problem);
    return problem ? *entry : real;
}

/// Only a file, or nothing yet, is replaced. A pipe, a device or a socket is no file's contents, which a
/// file in its place would take from whoever reads or writes it there; and a link that leads round in a
/// circle leads to no file.
Error checkReplaceable(const fs::path& target) {
    struct stat facts;
    if (stat(target.c_str(), &facts) == 0) return S_ISREG(facts.st_mode) ? Error::None : Error::AccessDenied;
    return errno == ELOOP ? lastHostError(target) : Error::None;
}

Error syncToDisk(const fs::path& entry) {
    const int descriptor = open(entry.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return lastHostError(entry);
    const Error error = fsync(descriptor) == 0 ? Error::None : lastHostError();
    close(descriptor);
    return error;
}

/// Makes an entry under a name that nobody has taken: `make` answers whether it made it, and leaves errno
/// at EEXIST when the name was taken.
template <typename Make>
Result<std::string> createUniqueEntry(const fs::path& folder, std::string_view prefix,
                                      std::string_view suffix, Make make) {
    if (const Error fault = nextFileFault(FileChange::Create).error; failed(fault)) return fault;
    std::random_device chance;
    for (int attempt = 0; attempt < kNamingAttempts; ++attempt) {
        const fs::path entry =
            folder / (nameToHost(prefix) + std::to_string(chance() % kUniqueNumbers) + std::string(suffix));
        if (make(entry)) {
            keptListingAdded(entry);
            return pathFromHost(entry.string());
        }
        if (errno != EEXIST) return lastHostError(entry);
    }
    return Error::FileExists;
}

Result<std::string> createUnique(const fs::path& folder, std::string_view prefix, mode_t mode) {
    return createUniqueEntry(folder, prefix, kUniqueFileSuffix, [mode](const fs::path& file) {
        const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor < 0) return false;
        close(descriptor);
        return true;
    });
}

Error moveToOtherVolume(const fs::path& from, const fs::path& to) {
    std::error_code problem;
    if (fs::is_directory(from, problem)) return Error::AccessDenied;
    fs::copy_file(from, to, problem);
    if (problem == std::errc::file_exists) return Error::AlreadyExists;
    if (const Error error = problem ? errorOf(problem) : syncToDisk(to); failed(error)) {
        fs::remove(to, problem);
        return error;
    }
    return unlink(from.c_str()) == 0 ? Error::None : lastHostError();
}

/// Keeps who may use the file, as far as the volume and our rights allow.
void passOnPermissions(const fs::path& from, const fs::path& to) {
    struct stat facts;
    if (stat(from.c_str(), &facts) != 0) return;
    if (chown(to.c_str(), facts.st_uid, facts.st_gid) != 0) {
        [[maybe_unused]] const int groupOnly = chown(to.c_str(), uid_t(-1), facts.st_gid);
    }
    chmod(to.c_str(), facts.st_mode & ACCESSPERMS);
}

/// Entries named for the process that makes them (the prefix, its process id, "-" and a number), so that one
/// left behind by a process that was killed can be told from one in use.
std::string ownedPrefix(std::string_view prefix) {
    return std::string(prefix) + std::to_string(getpid()) + '-';
}

bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// The name is one that `ownedPrefix` gave, and its process no longer runs.
bool isLeftBehind(std::string_view name, std::string_view prefix, std::string_view suffix) {
    if (name.size() < prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return false;
    const std::string_view rest = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !isDigits(rest.substr(0, dash)) || !isDigits(rest.substr(dash + 1)))
        return false;
    pid_t owner = 0;
    for (const char digit : rest.substr(0, dash)) {
        if (owner > kHighestProcessId / 10) return false;
        owner = owner * 10 + (digit - '0');
    }
    // A process of another user still counts as running.
    return kill(owner, 0) != 0 && errno == ESRCH;
}

std::string replacementPrefix() { return ownedPrefix(kReplacementPrefix); }

void removeLeftBehindReplacements(const fs::path& folder) {
    // Once is enough while the program writes a folder full of files.
    if (keptListingTidied(folder)) return;
    std::error_code problem;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, problem)) {
        if (isLeftBehind(entry.path().filename().string(), kReplacementPrefix, kUniqueFileSuffix))
            fs::remove(entry.path(), problem);
    }
}

/// A folder of this user's own, not a link to one.
bool isOwnFolder(const fs::path& entry) {
    struct stat facts;
    return lstat(entry.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode) && facts.st_uid == getuid();
}

/// Removes the files in the folder, then the folder; one that holds anything else stays.
void removeFolderOfFiles(const fs::path& folder) {
    std::error_code problem;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, problem)) {
        const fs::file_status status = entry.symlink_status(problem);
        if (fs::is_regular_file(status) || fs::is_symlink(status)) fs::remove(entry.path(), problem);
    }
    fs::remove(folder, problem);
}

}  // namespace

bool isSameFile(std::string_view path, std::string_view otherPath) {
    const Result<FileStatus> one = fileStatus(path);
    const Result<FileStatus> other = fileStatus(otherPath);
    return one && other && one->identity == other->identity;
}

Error removePath(std::string_view path) {
    const std::optional<fs::path> entry = hostEntry(path);
    if (!entry) return Error::PathNotFound;
    if (fileUse(path) != FileUse::None) return Error::SharingViolation;
    if (const Error fault = nextFileFault(FileChange::Remove).error; failed(fault)) return fault;

    // The host would remove a read-only file, but its owner meant it to be kept.
    struct stat facts;
    if (lstat(entry->c_str(), &facts) != 0) return lastHostError(*entry);
    if (S_ISREG(facts.st_mode) && !(facts.st_mode & S_IWUSR)) return Error::AccessDenied;
    if (std::remove(entry->c_str()) != 0) return lastHostError(*entry);
    keptListingRemoved(*entry);
    return Error::None;
}

Error movePath(std::string_view from, std::string_view to) {
    const std::optional<fs::path> source = hostEntry(from);
    std::optional<fs::path> target = hostEntry(to);
    if (!source || !target) return Error::PathNotFound;
    if (fileUse(from) != FileUse::None) return Error::SharingViolation;
    if (const Error fault = nextFileFault(FileChange::Rename).error; failed(fault)) return fault;

    std::error_code ignored;
    if (*source == *target) {
        // Only the case of the name changes.
        const fs::path spelling = nameToHost(to);
        if (spelling.has_filename()) target->replace_filename(spelling.filename());
    }
    if (*source != *target && fs::exists(fs::symlink_status(*target, ignored))) return Error::AlreadyExists;
    Error error = Error::None;
    if (std::rename(source->c_str(), target->c_str()) != 0)
        error = errno == EXDEV ? moveToOtherVolume(*source, *target) : lastHostError(*target);
    if (!failed(error)) {
        keptListingRemoved(*source);
        keptListingAdded(*target);
    }
    return error;
}

Error replaceFile(std::string_view from, std::string_view to) {
    const std::optional<fs::path> source = hostEntry(from);
    const std::optional<fs::path> target = hostEntryBehindLinks(to);
    if (!source || !target) return Error::PathNotFound;
    if (const Error error = checkReplaceable(*target); failed(error)) return error;

    if (const Error fault = nextFileFault(FileChange::Flush).error; failed(fault)) return fault;
    if (const Error error = syncToDisk(*source); failed(error)) return error;
    if (const Error fault = nextFileFault(FileChange::Rename).error; failed(fault)) return fault;
    passOnPermissions(*target, *source);
    if (std::rename(source->c_str(), target->c_str()) != 0) return lastHostError(*target);
    keptListingRemoved(*source);
    keptListingAdded(*target);

    // The new file is in place whatever this says, and not every volume can flush a folder.
    (void)syncToDisk(target->parent_path());
    return Error::None;
}

Result<std::string> createUniqueFile(std::string_view folder, std::string_view prefix) {
    const std::optional<fs::path> place = hostEntry(folder);
    if (!place) return Error::PathNotFound;
    return createUnique(*place, prefix, kPrivateMode);
}

Result<std::string> createPrivateFolder(std::string_view folder, std::string_view prefix) {
    const std::optional<fs::path> place = hostEntry(folder);
    if (!place) return Error::PathNotFound;
    return createUniqueEntry(*place, ownedPrefix(prefix), "", [](const fs::path& entry) {
        return mkdir(entry.c_str(), kPrivateFolderMode) == 0;
    });
}

void removeLeftBehindFolders(std::string_view folder, std::string_view prefix) {
    const std::optional<fs::path> place = hostEntry(folder);
    if (!place) return;
    const std::string hostPrefix = nameToHost(prefix);
    std::error_code problem;
    for (const fs::directory_entry& entry : fs::directory_iterator(*place, problem)) {
        if (isLeftBehind(entry.path().filename().string(), hostPrefix, "") && isOwnFolder(entry.path()))
            removeFolderOfFiles(entry.path());
    }
}

Result<std::string> createReplacementFile(std::string_view path) {
    const std::optional<fs::path> target = hostEntryBehindLinks(path);
    if (!target) return Error::PathNotFound;
    if (const Error error = checkReplaceable(*target); failed(error)) return error;
    removeLeftBehindReplacements(target->parent_path());
    std::error_code ignored;
    // Until it takes on the permissions of the file it replaces, it shows its contents to nobody.
    return createUnique(target->parent_path(), replacementPrefix(),
                        fs::exists(fs::symlink_status(*target, ignored)) ? kPrivateMode : kOrdinaryMode);
}

Result<std::string> linkTarget(std::string_view path) {
    const std::optional<fs::path> link = hostEntry(path);
    std::error_code problem;
    if (!link || !fs::is_symlink(*link, problem)) return Error::WrongFileType;
    const fs::path target = fs::canonical(*link, problem);
    if (problem) return errorOf(problem);
    return pathFromHost(target.string());
}

Error createFolders(std::string_view folder) {
    const std::optional<fs::path> place = hostEntry(folder);
    if (!place) return Error::PathNotFound;
    std::error_code problem;
    fs::create_directories(*place, problem);
    for (fs::path made = *place; !problem && made.has_relative_path(); made = made.parent_path())
        keptListingAdded(made);
    return errorOf(problem);
}

Error setCurrentFolder(std::string_view folder) {
    const std::optional<fs::path> place = hostEntry(folder);
    if (!place) return Error::PathNotFound;
    return chdir(place->c_str()) == 0 ? Error::None : lastHostError(*place);
}

Error checkFolderAcceptsFiles(std::string_view folder) {
    const std::optional<fs::path> place = hostEntry(folder);
    if (!place) return Error::PathNotFound;
    const fs::path inside = *place / "";
    return access(inside.c_str(), W_OK | X_OK) == 0 ? Error::None : lastHostError(inside);
}

}  // namespace loom
