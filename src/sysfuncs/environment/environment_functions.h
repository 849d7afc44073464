#pragma once

// The functions that act on the program around the piece.

namespace loom {

/// Binds all of the below.
void bindEnvironmentFunctions();

void bindWindowFunctions();
void bindInputFunctions();
void bindNetworkFunctions();

}  // namespace loom
