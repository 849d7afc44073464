#pragma once

// The expression inspector: a tool window of its own class, of which at most one exists. The program makes
// none itself; command 593 and window type 16 show or hide the one that there is.

#include "platform/windows/window_handle.h"

namespace loom {

void exprinspRegister();
/// Brings the window to the front; none when there is none.
Window exprinspShow();
/// With none, only makes its class known; the topmost one is destroyed, another brought to the front.
void exprinspToggle();
/// At the end of the program.
void exprinspDestroy();

}  // namespace loom
