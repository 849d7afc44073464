#pragma once

// Where learners' records are kept.

#include "core/files/file_ref.h"

namespace loom {

/// Takes the folder from the settings, or else the user's data folder.
void exRecordsFolderInit();

/// That of the current course's state file; a reference without a name.
FileRef exRecordsFolder();

/// The state file for a course, in the folder that `exRecordsFolderInit` found.
Result<FileRef> exStateFileFor(const FileRef& course);

}  // namespace loom
