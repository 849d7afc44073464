#pragma once

// The icon size report: a text file with a line for every icon of a map or a library, giving its title,
// its type and its estimated size in bytes, between the delimiters that the settings name.

#include <optional>

#include "core/files/file_ref.h"
#include "core/ids.h"

namespace loom {

/// Reports on the icons below `root` (a map, a course's or a library's top icon) into "iconsize (NAME).txt"
/// beside the file, or in the user's data folder while the file has no name. A progress window lets the
/// author cancel; an alert tells how it ended. The report, unless it was cancelled or failed.
std::optional<FileRef> iconSizeReport(IconId root);

}  // namespace loom
