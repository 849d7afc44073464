// Opening, creating and closing libraries.
#pragma once

#include <string>

#include "core/alerts/alert_messages.h"
#include "storage/libraries/open_files.h"

namespace loom {

/// Installs the library windows, their operations and the opening of a course's libraries. Needs the maps.
void librariesInit();
void librariesTerm();

/// File > New > Library. None after a failure, which has been reported.
LibraryIndex libNewCommand();
/// File > Open > Library: asks until a library has opened, or the author cancels.
void libOpenCommand();
/// Opens the library, or brings its window forward. True when it is open afterwards.
bool libOpenFile(const FileRef& file, bool report = true);

/// Opens the file of an entry unless it is open, and resolves the links of `linkingFile` to it. When another
/// entry holds that file already, the links go over to that one and this entry is removed.
Error libOpenEntry(FileIndex linkingFile, const FileRef& file, LibraryIndex library, bool report);
/// The names of the first five links to the library, each in single quotes and parted by ", ", as many as
/// stay within 255 characters: what the author is shown to help find a library whose name was lost.
std::string libLinkNamesToRemind(FileIndex linkingFile, LibraryIndex library);
/// Asks where a missing library is. False when the author gives up.
bool libLocateDialog(FileIndex linkingFile, LibraryIndex library);

/// Offers to save a library that has changed, a locked one under another name. False when the author
/// cancels, or saving fails.
bool libConfirmClose(LibraryIndex library, SaveChangesMessage occasion = SaveChangesMessage::Plain,
                     std::string_view name = {});
/// The same for every library.
bool libConfirmCloseAll(SaveChangesMessage occasion, std::string_view name);

/// Both close without asking, windows included.
void libCloseEntry(LibraryIndex library);
void libCloseAll();

/// Opens a writable library again as read-only, or the other way round.
void libToggleReadOnly(LibraryIndex library);

}  // namespace loom
