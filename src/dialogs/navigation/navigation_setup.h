#pragma once

// Navigation Setup: the texts and options of the Find and Recent Pages windows of a piece.

namespace loom {

void navigationSetupRegister();

}  // namespace loom
