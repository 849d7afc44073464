// The model from which a Framework is made while the author has no template for one.
#pragma once

#include "core/files/file_ref.h"

namespace loom {

/// "framewrk.c6d" in the user's folder. The program writes it whenever it is missing.
FileRef defaultFrameworkPath();

/// Writes a Framework whose entry pane shows a panel with buttons for turning, finding and leaving its pages.
Error defaultFrameworkWrite(const FileRef& file);

}  // namespace loom
