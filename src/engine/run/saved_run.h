#pragma once

// Creating, saving and restoring the state of a whole run. Record 1 of the state file lists the modules'
// descriptors, and an identity that ties them to the course as it was saved.

#include <optional>

#include "core/files/file_ref.h"

namespace loom {

/// Starts a run whose state goes into that file, which is replaced, or only into memory.
Error exStateCreate(const std::optional<FileRef>& stateFile);

/// Resumes the run in that file; when the course does not resume and `force` is not given, starts a new run
/// that carries on its session record. `kUnusableState` when the file holds nothing that fits.
Error exStateRestore(const FileRef& stateFile, bool force);

/// Resumes the run in the state file that is open, and closes that when it cannot.
Error exStateResume();

/// Does nothing without a run, after a run alert, or when resuming is off and `force` is not given.
Error exStateSave(bool force);

/// Or restored. Run alerts keep quiet meanwhile.
bool exStateIsBeingSaved();

}  // namespace loom
