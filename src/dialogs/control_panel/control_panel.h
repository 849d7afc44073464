#pragma once

// The Control Panel: buttons that drive the piece, the icon that comes next, and the trace.

#include <string_view>

namespace loom {

void controlPanelRegister();

/// Has the buttons and the status line follow the run, once the program is idle.
void controlPanelSetOutdated();
/// For the main loop, whenever it has nothing else to do.
void controlPanelIdleUpdate();

/// Whether it is open with tracing switched on.
bool controlPanelIsTracing();
/// Does nothing while it is closed. The oldest lines go when the trace is full.
void controlPanelTraceLine(std::string_view text);
/// Leaves only the mark of a reset.
void controlPanelClearTrace();

}  // namespace loom
