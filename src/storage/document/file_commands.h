#pragma once

// File > New and File > Open. Both close the current course first, and stop when the author keeps it.
// They need the shell's `DocumentUserHost`.

namespace loom {

/// Whether there is a new course now.
bool fileNewCommand(bool showPalette);

/// Asks again after a file that could not be opened. Whether one was.
bool fileOpenCommand();

}  // namespace loom
