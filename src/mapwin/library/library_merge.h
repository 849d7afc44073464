#pragma once

// Putting a library's icons into a piece's internal library, so that a packaged piece carries them.

namespace loom {

/// Lets the packager merge libraries.
void libMergeInit();
void libMergeTerm();

}  // namespace loom
