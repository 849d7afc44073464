#pragma once

// For `wndRegistryTerm`: each puts the state of one source file back as it was at first.

namespace loom {

void resetChildWindows();
void resetCaptionMode();

}  // namespace loom
