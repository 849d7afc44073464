#pragma once

#include "engine/run/run.h"

namespace loom {

/// Stores the title that is being typed in a map or a library. False when it is refused.
bool endTitleEdits();

/// The top of the course while the flag is not placed.
RunStart startFlagPosition();

/// When the course closes.
void closeMapWindows();

}  // namespace loom
