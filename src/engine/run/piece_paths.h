#pragma once

// The names of files and folders as scripts see them. There are no network drives and no short names
// here, so `PathType` and `FileNameType` can be read and set but change nothing.

#include <string>

#include "core/files/file_ref.h"

namespace loom {

/// The variable's value once the piece has set it; until then the file's option.
int exPathType();
int exFileNameType();

/// Remembers the current folder, when the program starts.
void exOrigWorkingDirInit();

/// Volume and folder, with the final separator.
std::string exFolderText(const FileRef& ref);

std::string exCourseFileName();
/// `FileLocation`.
std::string exCourseFileString();
std::string exRecordsLocationText();
std::string exUserAppDataText();
std::string exOrigWorkingDirText();

}  // namespace loom
