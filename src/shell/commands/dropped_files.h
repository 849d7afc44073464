#pragma once

// Files dragged from other programs onto our windows: a course dropped on the main window opens in place
// of the current one. Media dropped on an icon that holds their kind come into it; elsewhere on a map they
// become new icons at the point, in a library window at its top, and on the presentation window while a
// display is edited they come into that display. Shift links what can be linked.

namespace loom {

void droppedFilesStartUp();
void droppedFilesShutDown();

}  // namespace loom
