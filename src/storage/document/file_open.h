#pragma once

// Opening and creating the author's courses and libraries, with the checks and alerts that go with it.

#include <optional>
#include <string>

#include "core/ids.h"
#include "storage/document/file_kinds.h"

namespace loom {

struct OpenRequest {
    FileRef ref;
    FileIndex slot = FileIndex::None;  ///< Must be closed.
    std::optional<FileRef> stateRef;   ///< The engine's state file; it goes when a temporary file goes.
    uint32_t pathHash = 0;             ///< Set by the calls below.
    bool converted = false;            ///< Set when an older file was converted into a new one, `ref`.
};

struct FileOpenOptions {
    bool library = false;
    bool readOnly = false;
    bool interactive = true;  ///< Without it nothing is shown or asked.
    std::string displayName;  ///< For alerts; the file's name when empty.
};

/// Opens the file for writing when it can be written, and else read-only if the author agrees. A library
/// that others are reading is offered read-only too. A failure has been reported (except that of a missing
/// library), and leaves the file untouched, the slot closed and the request cleared.
Error fileSlotOpenChecked(OpenRequest& request, const FileOpenOptions& options);

/// Creates the file, or empties it once it is sure that there is room, and sets up its slot as temporary.
/// A failure has been reported, and leaves the request cleared.
Error fileSlotCreateOnDisk(OpenRequest& request, FileKind kind);

/// Closes the slot without saving, deletes a temporary file and clears the request. For the current course
/// the run ends first.
void fileSlotRelease(OpenRequest& request);

/// Whether the file can be read as a course, as far as that can be seen without the current course
/// closing: it exists, and its header and directory are sound. A failure has been reported. An older
/// format is left to the opening, and so is the current course's own file.
Error fileCheckCourse(const FileRef& ref);

/// Tells the author when the file lies on a removable disk.
void fileWarnRemovable(const FileRef& ref);

}  // namespace loom
