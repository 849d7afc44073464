/*
 * Opens, commits and names the file behind kStateFile. exStateFileOpen closes what was open,
 * checks the place and opens or creates the container, or a memory store when no file is given.
 * exStateFileCommit then writes it in place, or copies it into the folder of carryPlace, which
 * stays set across opens and closes.
 */
#include "engine/state/state_file.h"

#include <algorithm>

#include "core/files/fs_paths.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "storage/document/course.h"
#include "storage/records/record_files.h"

namespace loom {
namespace {

constexpr int kStateExtensionString = 1474;
constexpr int32_t kMinimumFreeBytes = 10240;

/// The failures that are the fault of what the file holds. `ReadFailed` is a file that ends too soon.
constexpr Error kUnreadableContents[] = {Error::DamagedFile,    Error::ReadFailed,    Error::EndOfFile,
                                         Error::WrongFileType,  Error::FileTooOld,    Error::FileTooNew,
                                         Error::ForeignVersion, Error::ForeignFormat, Error::TooOldToConvert};

std::optional<FileRef> carryPlace;

Error checkPlace(const FileRef& file) {
    if (fsInUse(file, false) == Error::SharingViolation) return Error::AccessDenied;
    // A low figure may also come from a volume that does not answer, so readiness is asked before
    // the disk is called full.
    if (fileRefDiskFree(file) >= kMinimumFreeBytes) return Error::None;
    return fsVolumeReady(file) ? Error::DiskFull : Error::Cancelled;
}

Error openContainerFile(const FileRef& file) {
    if (const Error error = fsMakeFolders(file); failed(error)) return error;
    return rmOpenFile(file, kStateFile, RmOpen::Writable | RmOpen::AcceptEmpty, FileSignature::State);
}

}  // namespace

Error exStateFileOpen(const std::optional<FileRef>& file) {
    exStateFileClose();
    if (!file) return rmOpenMemoryStore(kStateFile, FileSignature::State);
    if (const Error error = checkPlace(*file); failed(error)) return error;

    const Error error = openContainerFile(*file);
    // Success is not in the list either, so it returns here along with the failures that must
    // leave the file alone.
    if (std::ranges::count(kUnreadableContents, error) == 0) return error;
    if (const Error deleting = fsDelete(*file); failed(deleting)) return deleting;
    return openContainerFile(*file);
}

void exStateFileClose() {
    // Closing only tidies up behind the last commit, which is safe either way.
    (void)rmCloseFile(kStateFile);
}

bool exStateFileExists() { return rmFileIsOpen(kStateFile); }

Error exStateFileCommit() {
    if (!carryPlace || !exStateFileExists()) return rmCommitFile(kStateFile);
    // A carried copy takes its name from the course's own state file, so without one there is
    // nothing to call it.
    const std::optional<FileRef>& own = currentCourse().stateRef;
    if (!own) return Error::BadFileName;

    const FileRef copy = fileRefWithFolder(*own, fileRefGetFolder(*carryPlace));
    // When the copy's path is the open container itself, a normal commit takes the place of
    // copying the file onto itself.
    if (rmSameFile(kStateFile, copy) != FileOpenState::NotOpen) return rmCommitFile(kStateFile);
    if (const Error error = fsMakeFolders(copy); failed(error)) return error;
    return rmCopyFileTo(kStateFile, copy, AfterCopy::StayOnSource);
}

void exStateFileCarry(const std::optional<FileRef>& place) { carryPlace = place; }

Result<FileRef> exStateFileName(const FileRef& place, std::string_view courseName) {
    const size_t taken = fileRefGetFolder(place).size() + strLoadText(kStateExtensionString).size() +
                         sizeof ".";  // The dot and the path's NUL.
    // The min keeps the unsigned difference from wrapping when the folder alone is too long; no
    // room is then left for the name. A folder of 30 bytes and an extension of 3 take 35.
    const size_t length = strFitBytes(courseName, kMaxPathLength - std::min(taken, kMaxPathLength));
    if (length == 0) return Error::BadFileName;

    FileRef file = fileRefWithName(place, courseName.substr(0, length));
    exStateFileSetExt(file);
    return file;
}

void exStateFileSetExt(FileRef& file) { fileRefSetExtension(file, strLoadText(kStateExtensionString)); }

}  // namespace loom
