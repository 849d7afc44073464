// The window of a library: its icons in rows, which the author sorts, edits in place and drags to the maps.
// It is registered as `WindowType::Library` under the library's slot.
#pragma once

#include "mapwin/library/library_rows.h"
#include "storage/libraries/open_files.h"

namespace loom {

void libWindowRegisterClass();

/// Brings it to the front, or puts it behind `behind`. None for a library that is not open.
Window libWindowOpen(LibraryIndex library, Window behind = {});
/// The library stays open. A text that is being edited there is lost.
void libWindowDestroy(LibraryIndex library);
/// After a course was opened: the windows that were open when it was saved.
void libWindowsReopen(Window behind);

/// None for any other window.
LibraryIndex libWindowRecordOf(Window window);

// These do nothing while the window is closed.

/// Gives new icons their rows, takes those of deleted ones away, and shows the library's name and access.
void libWindowSyncRows(FileIndex library);
/// A value in that column has changed, so the rows are no longer sorted by it.
void libWindowColumnChanged(FileIndex library, LibraryField column);
void libWindowRedrawIcon(IconId icon);
void libWindowScrollTo(IconId icon);

/// Opens the window, scrolls to the icon and selects it alone.
void libWindowShowIcon(IconId icon);

/// In the window's client area: the centre of an icon's picture, and the icon whose picture is at a point.
Point libWindowIconPoint(IconId icon);
IconId libWindowHitIcon(Window window, Point point);

}  // namespace loom
