#pragma once

// While another program owns the input, this one takes none but in its dialogs and alerts, and a click
// on the main window beeps and brings it to the front.

#include "platform/controls/file_chooser.h"
#include "platform/windows/message.h"
#include "platform/windows/window_handle.h"

namespace loom {

void toolBlockInput();
void toolUnblockInput();
bool toolInputBlocked();
/// Whether a window that this program opened for the author while a tool owns the input is still there: a
/// dialog, an alert or a file chooser.
bool wizInputWindowOpen();

/// A press of a mouse button that the gate refused: when it fell on the main window where nothing of
/// this program lies above it, the program beeps and the main window comes to the front.
void wizBeepAndRaise(const Message& refused);

/// A window that this program opens while a tool owns the input (an alert, a dialog) takes the input
/// and comes to the front.
void wizToolToFront(Window window);
/// So does a file chooser, which is Qt's window rather than one of the program's; the program's own
/// windows take no input while it is open.
void wizToolToFront(FileChooser& chooser);

}  // namespace loom
