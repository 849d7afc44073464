#pragma once

// File > Print while the Variables window is in front: the course's own variables, each with its initial
// and current value and its description.

namespace loom {

/// On the current print job.
void printVariables();

}  // namespace loom
