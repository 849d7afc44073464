#pragma once

#include <optional>

#include "toolkit/cursors/cursor_ref.h"

namespace loom {

/// Lets the author choose among the standard cursors and those of the file, and add, change and delete the
/// latter. Cancel gives nothing and takes those changes back. Without a current cursor the arrow is not
/// offered.
std::optional<CursorRef> cursorDialogRun(FileIndex file, std::optional<CursorRef> current);

}  // namespace loom
