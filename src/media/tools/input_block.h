#pragma once

// While another program owns the input, this one takes none but in its dialogs and alerts, and a click
// anywhere else only beeps.

#include "platform/windows/window_handle.h"

namespace loom {

void toolBlockInput();
void toolUnblockInput();
bool toolInputBlocked();

/// A window that this program opens while a tool owns the input (an alert, a dialog) takes the input
/// and comes to the front.
void wizToolToFront(Window window);

}  // namespace loom
