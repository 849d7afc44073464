#pragma once

// Which window gets the input: activation, keyboard focus and mouse capture.

#include "platform/windows/window_handle.h"

namespace loom {

/// The active top-level window; none while another program is in front.
Window activeWindow();
/// Raises and activates the top-level window of `window`. Returns the one that was active.
Window setActiveWindow(Window window);
/// Whether the window's caption is drawn active; see `Msg::NcActivate`.
bool isCaptionActive(Window window);

Window focusWindow();
/// Activates the window's top-level window, then sends `KillFocus` and `SetFocus`. A disabled window is
/// refused; the null window takes the focus away. Returns the window that had it.
Window setFocusWindow(Window window);

Window captureWindow();
/// All mouse input goes to this window, as client-area messages. Returns the window that had it.
Window setMouseCapture(Window window);
void releaseMouseCapture();

}  // namespace loom
