#pragma once

// The current course, which is always in `kCourseFile`. None of these calls shows a chooser or asks about
// unsaved changes; `file_save.h` saves it.

#include "storage/document/file_open.h"
#include "storage/document/host.h"
#include "storage/records/file_indexes.h"

namespace loom {

/// Sets up all of storage: the record manager, the slots and the table of libraries, with no file open.
/// The memory budget must be set.
void storageStart();
/// Closes the course and all other files without saving.
void storageEnd();

bool isCourseOpen();

/// Its file, its state file and its path hash; cleared while there is no course.
OpenRequest& currentCourse();

// These three need the previous course to be closed. A failure has been reported and leaves no course.

/// A new course with the defaults. Without a reference it is untitled and lives in a temporary file.
Error courseNew(const std::optional<FileRef>& ref = std::nullopt);

/// Opens a course, links its libraries and restores its state, from `stateFile` if one is given. A quiet
/// call gives `LibraryNotLinked` when the course is open but a library is missing.
Error courseOpen(const FileRef& ref, Flags<CourseOpenFlag> flags = {},
                 const std::optional<FileRef>& stateFile = std::nullopt);

/// `courseOpen` on the author's behalf: it prepares the folder of the state files first.
Error fileOpenCourse(const FileRef& ref, Flags<CourseOpenFlag> flags = {});

/// Closes the libraries that are still open and the course, saving nothing. Their windows must be gone.
void courseClose();

/// Gives icon 1 of a file the settings of a new course, and a new identifier.
Error courseSetDefaults(FileIndex file);

/// A media file as an icon of `owner` names it: relative to the course's folder, so that the course can
/// move with its media, or whole while the course or `owner` is untitled and so has no folder of its own.
FileRef courseRelativeRef(const FileRef& file, FileIndex owner);

/// "[Untitled]", or the file's name; without `keepExtension` it loses that of a course or a program.
std::string courseTitle(bool keepExtension = false);

/// The title that the author gave the course, or else `courseTitle`.
std::string courseDisplayTitle();
Error courseSetDisplayTitle(std::string_view title);

}  // namespace loom
