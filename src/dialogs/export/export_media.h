#pragma once

// Export Media: writes the pictures and sounds that icons hold to files of their own, named after the icons,
// and can link the icons to those files instead.

#include <string>
#include <vector>

#include "core/files/file_ref.h"
#include "core/ids.h"

namespace loom {

/// What the dialog last chose. It lasts while the program runs; the folder is also a setting.
struct ExportSettings {
    std::string folder;
    bool all = false;  ///< Every icon of the file, not only the selected ones.
    bool link = true;  ///< "Link to Exported Files"
};
ExportSettings& expSettings();

/// The folder as a reference: a relative one starts at the course's folder, or the program's for a course
/// that was never saved.
FileRef expFolderRef(const std::string& folder);

/// Checks the folder, which a relative one starts at the course's folder, or creates it after asking.
/// False, after telling the author why, when it cannot be used.
bool exportFolderValid(const std::string& folder);

/// Exports the icons' media with a progress dialog that can cancel; each failure is told, and ends it.
void expRun(const ExportSettings& settings, const std::vector<IconId>& icons);

/// Export Media, for the file or map window that `target` is the icon of.
void exportMediaDialog(IconId target);
void exportMediaRegister();

}  // namespace loom
