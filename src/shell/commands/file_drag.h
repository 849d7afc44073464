#pragma once

// What is shown while files from another program are dragged over our windows, before they are dropped.
// Over a map or library window a picture of what they would become follows the pointer, and an icon that
// would take them is highlighted in its place; over the presentation window, while a display is edited,
// the outline of a picture shows where it would go; over the main window a course shows that it would
// open. Where a drop would be refused nothing is drawn and the desktop shows its refusal cursor.

#include "platform/windows/file_drops.h"

namespace loom {

// The steps of a window's drop target.

/// The drag came over one of the windows: whether it takes the files or data anywhere.
bool fileDragEnter(const FileDrag& drag);
/// Shows what a drop at the point would do; whether it would be taken.
bool fileDragOver(const FileDrag& drag);
/// Takes away what the drag has drawn, as before a drop.
void fileDragEnd();

void fileDragStartUp();
void fileDragShutDown();

}  // namespace loom
