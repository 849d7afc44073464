// The windows that a menu item both opens and closes. With id 0 any window of the type counts.
#pragma once

#include <cstdint>

#include "toolkit/windows/window_types.h"

namespace loom {

/// Whether a folder has set an opener or a dialog handler for the type.
bool windCanOpen(WindowType type);

bool menuToolWindowOpen(WindowType type, uint32_t id = 0);
/// Raises the window, or opens it for what is being worked on: a graphics palette, the Buttons and the
/// Cursors dialog for the course's slot, the styles palette for the edited icon.
void menuShowToolWindow(WindowType type, uint32_t id = 0);
void menuCloseToolWindow(WindowType type, uint32_t id = 0);
/// Closes a window that is in front and shows any other. Whether it shows now.
bool menuToggleToolWindow(WindowType type, uint32_t id = 0);

// View > Floating Panels, which is checked in the menu itself. Opening a palette or the Control Panel checks
// it.

void menuReadPanelSettings();
/// Closes the graphics palettes and the Control Panel, or opens again those that it closed.
void menuToggleFloatingPanels();

}  // namespace loom
