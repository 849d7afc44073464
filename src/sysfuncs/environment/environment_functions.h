#pragma once

// The functions that act on the program around the piece.

namespace loom {

/// Binds all of the below.
void bindEnvironmentFunctions();

void bindWindowFunctions();
void bindInputFunctions();
void bindNetworkFunctions();

/// Prints a picture of the presentation window's screen, with every pending update painted; an alert says
/// when there is no printer or it fails.
void sfPrintScreen();

}  // namespace loom
