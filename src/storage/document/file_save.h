#pragma once

// Saving a course or a library. Whatever fails, and whenever the program stops, each file on disk holds
// its old state or its new one; and a save that failed can be repeated.

#include <optional>

#include "core/files/file_ref.h"
#include "storage/records/record_files.h"

namespace loom {

enum class SaveOption : uint8_t {
    Quiet = 1,    ///< A failure is returned without an alert.
    NoHooks = 2,  ///< The editors and windows are not asked for what they hold.
    Compact = 4,  ///< Save And Compact: unnamed text styles that nothing uses are dropped too.
};

/// Saves a file under its own name, and with the current course the presentation's state.
/// `AccessDenied` for a file that is open read-only. No file at all needs no saving.
Error fileSave(FileIndex file, Flags<SaveOption> options = {});

/// Saves a file as `target` and goes on with that; its old file stays as it was last saved, or is deleted
/// when it was temporary. Without a target the author is asked, and may answer `SaveCancelled`. The file's
/// own name makes it a plain save, or `SameFile` when compacting.
Error fileSaveAs(FileIndex file, const std::optional<FileRef>& target, Flags<SaveOption> options = {});

/// Save And Compact onto the file's own name: its live records are written anew without holes, into a copy
/// that takes the file's place only once it is whole. `BadFileName` for a file that has never been saved.
Error fileSaveCompactedInPlace(FileIndex file, Flags<SaveOption> options = {});

/// Puts all that is in memory for a file into its records, without committing them.
Error fileFlushForSave(FileIndex file, Flags<SaveOption> options = {});

/// Writes a flushed file's live records, under their own numbers and without holes, as `target`, and goes
/// on with that.
Error fileWriteCompacted(FileIndex file, const FileRef& target);

/// The target of the last successful Save As, if there was one.
std::optional<FileRef> fileLastSaveAs();
void fileSaveStateFree();

}  // namespace loom
