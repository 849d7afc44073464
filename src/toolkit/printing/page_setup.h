#pragma once

// The author's page setup, kept in the settings file from one run to the next.

#include "platform/windows/window_handle.h"

namespace loom {

/// Gives the printer the page setup of the settings file; at start-up.
void printLoadPageSetup();

/// File > Page Setup: the print system's dialog; what the author chose is kept.
void printPageSetupCommand(Window owner);

}  // namespace loom
