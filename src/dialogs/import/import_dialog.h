#pragma once

// The import dialog: the Open dialog with a preview of the selected file and, when several files may be
// chosen, a list of the files to import.

#include <optional>
#include <vector>

#include "core/files/file_ref.h"
#include "dialogs/import/movie_import.h"
#include "media/import/import_kinds.h"

namespace loom {

/// The file types of the kinds, after an "All available" entry that joins them, and "All files" last.
std::string impDialogFilter(ImportKinds accepted);

/// What the dialog keeps from one run to the next starts as it is when the program starts: the preview
/// off, and the movie options unchecked.
void impDialogStartUp();

/// The movie import options as the author left them last.
MovieImportSettings impMovieSettings();

struct ImportChoice {
    /// In the order the author listed them, or the one named.
    std::vector<FileRef> files;
    /// "Link To File": the media stay in their files.
    bool link = false;
    /// The files came from the list of files to import, also when it holds only one.
    bool fromList = false;
    /// "Set Path": the folder chosen, or that of the file chosen; then `files` is empty.
    std::optional<FileRef> folder;
};

/// None when the author cancels. Without `offerLink`, "Link To File" is off and disabled. With
/// `offerSetPath` the dialog offers "Set Path", which chooses a folder, and "Link To File" is disabled.
std::optional<ImportChoice> impRunDialog(ImportKinds accepted, bool severalFiles, bool offerLink = true,
                                         bool offerSetPath = false);

}  // namespace loom
