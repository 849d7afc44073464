#pragma once

// Files dragged from other programs onto our windows: a course dropped on the main window opens in place
// of the current one; media dropped on a map window come in at the point, and on the
// presentation window while a display is edited into that display. Shift links what can be linked.

namespace loom {

void droppedFilesStartUp();
void droppedFilesShutDown();

}  // namespace loom
