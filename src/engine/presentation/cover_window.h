#pragma once

// The window that hides the desktop behind a full-screen presentation.

#include "platform/windows/window_handle.h"

namespace loom {

/// Just behind that top-level window, and a pixel larger. It takes no input.
Window exCoverCreate(Window window);

}  // namespace loom
