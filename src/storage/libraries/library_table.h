#pragma once

// The stored forms of the open-file table: the libraries that a file links to, and a library's own entry.

#include <vector>

#include "platform/base/error.h"
#include "storage/libraries/open_files.h"

namespace loom {

/// Enters the file's libraries in the open-file table, and makes its links name them by their indexes
/// there. A missing or malformed table leaves the links without a library, and gives false.
bool fileLoadLibraryTable(FileIndex file);
/// Stores the entries of the internal library and of those that the file links to.
Error fileStoreLibraryTable(FileIndex file);

/// The search list that a file holds for the library that had that index when it was saved.
FileAlias fileStoredSearchList(FileIndex file, LibraryIndex storedIndex);

/// Writes an open library's entry into its own file; does nothing for a file without an entry.
Error libStoreSettings(FileIndex library);
/// Takes the window placement, sort column and view flags back from there.
void libLoadSettings(LibraryIndex index);

}  // namespace loom
