#pragma once

// The list of the course's custom buttons and the standard ones.

#include "core/ids.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// Lets the Window menu open it.
void btnDlgInit();

/// Chooses the button of a Button response, or with icon 1 the file's default. That item of the owner is
/// invalidated when the dialog closes.
Window btnDlgOpen(Window owner, int ownerItem, IconId icon);

}  // namespace loom
