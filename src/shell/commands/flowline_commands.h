#pragma once

namespace loom {

/// Stores the title that is being typed in a map or a library. False when it is refused.
bool endTitleEdits();

/// When the course closes.
void closeMapWindows();

}  // namespace loom
