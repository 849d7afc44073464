#pragma once

// The container in which the runtime modules keep what outlives a session. It is open in `kStateFile` for
// the whole run; only a commit changes what is on the disk.

#include <optional>

#include "core/files/file_ref.h"

namespace loom {

/// Opens the file, and creates it when it is missing; without a reference the records live in memory. A file
/// that is damaged, of another kind or of another version is replaced by an empty one; after any other
/// failure it is left alone. `AccessDenied` when another copy of the program uses it; `DiskFull` when its
/// volume is nearly full, and `Cancelled` when that does not answer.
Error exStateFileOpen(const std::optional<FileRef>& file);

/// Drops what was not committed. Does nothing when it is closed.
void exStateFileClose();

/// Whether it is open, on a disk or in memory.
bool exStateFileExists();

/// Writes it in place, or as a copy when one was asked for with `exStateFileCarry`.
Error exStateFileCommit();

/// Has commits write the course's state file into the folder of `place`; nothing ends that.
void exStateFileCarry(const std::optional<FileRef>& place);

/// The state file in the folder of `place` for a course of that name, which is shortened to fit a path.
/// `BadFileName` when nothing of it remains.
Result<FileRef> exStateFileName(const FileRef& place, std::string_view courseName);

void exStateFileSetExt(FileRef& file);

}  // namespace loom
