// Inside this folder only: the strip above a library window's list, with the count of its icons and its
// buttons.
#pragma once

#include "mapwin/library/library_view.h"

namespace loom {

/// The controls of a library window. The buttons of the columns have the numbers of their fields.
enum LibraryControlId { kLibraryViewButton = 8, kLibraryList, kLibraryLockButton, kLibraryOrderButton };

void libWindowCreateButtons(const LibraryView& view);
/// Also fits the list into the window.
void libWindowPlaceControls(const LibraryView& view);
/// The buttons' pictures and the caption, after a change of the entry's flags or of the file.
void libWindowShowState(const LibraryView& view);
/// Sorts the rows by the entry's column, and shows that column's button pressed.
void libWindowSortRows(const LibraryView& view);
void libWindowPaintHeader(const LibraryView& view);
/// A click on one of the buttons.
void libWindowCommand(LibraryView& view, int id);

}  // namespace loom
