#pragma once

// The programs that the desktop has registered for kinds of files, as its desktop entries and MIME
// defaults name them.

#include <string>
#include <string_view>

namespace loom {

/// The command line with which the desktop opens files of a MIME type, as host text: the Exec line of the
/// desktop entry that the user's or the system's defaults name for it, else of one that says it opens that
/// type. Empty when no installed entry does.
std::string desktopOpenCommand(std::string_view mimeType);

}  // namespace loom
