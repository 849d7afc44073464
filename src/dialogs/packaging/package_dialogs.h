#pragma once

// File > Package: the Package File dialog for the piece, the Package Library dialog for each library that
// goes into a package of its own, and the packaging of a library by itself.

#include "core/ids.h"

namespace loom {

/// For the piece's slot the piece is packaged, for a library's slot that library. Whatever goes wrong has
/// been reported. Whether a package was written.
bool packageDialogOpen(FileIndex file);

}  // namespace loom
