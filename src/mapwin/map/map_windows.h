// Finding, opening and closing the windows of Map, Framework and Knowledge Object icons.
#pragma once

#include "core/ids.h"
#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"

namespace loom {

// ---- Finding. A library window counts as the window of its library's root.

IconId mapIconOfWindow(Window window);
Window mapWindowOfMap(IconId map);
/// The window in which the icon is shown.
Window mapWindowOfIcon(IconId icon);
/// None while any other window is the active one.
Window mapActiveWindow();
/// Just below and right of the icon, on the screen: for windows that open beside it.
Point mapIconScreenPoint(IconId icon);
/// The left edge of the icon's picture, a glyph's height down, on the screen: for a window that opens under
/// it.
Point mapIconScreenPointBelow(IconId icon);
/// The lower right corner of the icon's picture in its map, on the screen; for an icon of a library, as
/// `mapIconScreenPoint`.
Point mapIconScreenPictureCorner(IconId icon);

// ---- Opening

/// Opens a new window, behind `behind` or else in front, and moves the paste hand to its top. None for a
/// map in a locked Knowledge Object, which is explained.
Window mapCreateWindow(IconId map, Window behind = {});
/// Opens the windows of the enclosing maps and its own, as far as they are closed; gives its own.
Window mapOpenWindowChain(IconId map, Window behind = {});

// ---- Closing. A title that is being edited there is lost.

void mapCloseWindow(Window window);
/// The map's own window too.
void mapCloseWindowsWithin(IconId map);
/// Those within the window's map, but not the window itself.
void mapCloseOtherWindows(Window window);
/// Those above the map, but not the main flowline's.
void mapCloseAncestorWindows(IconId map);
/// Those that do not enclose the icon.
void mapCloseWindowsOfTree(IconId icon);
/// When the course closes; the selection and the marks go too.
void mapCloseCourseWindows();

/// Puts the map's window and those above it, or all open ones, back in their first places.
void mapCascade(IconId map);
void mapCascadeAll();

}  // namespace loom
