#pragma once

// The characters of a document file, which another program may have written in UTF-8 or UTF-16.

#include <string>
#include <string_view>

namespace loom {

/// The file's bytes as program text. A byte order mark of UTF-16 (either order) or of UTF-8 says how the
/// rest is written. Without one, a file of whole code units that begins with characters below 256, each with
/// its other byte zero, is read as UTF-16 of that order, and bytes beyond ASCII that are all well-formed
/// UTF-8 are read as UTF-8, outside double-byte mode. Characters that the code page lacks become '?'. Any
/// other file is program text as it stands.
std::string documentText(std::string_view bytes);

}  // namespace loom
