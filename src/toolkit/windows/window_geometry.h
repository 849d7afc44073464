#pragma once

// Places in the main window. The workspace is its client area below the toolbar; workspace coordinates count
// from there, so that a stored place holds with and without the toolbar. For plain moving and measuring see
// platform/windows/placement.h.

#include <optional>

#include "core/ids.h"
#include "platform/base/error.h"
#include "platform/windows/placement.h"
#include "storage/icons/property_tags.h"

namespace loom {

/// 0 while the toolbar is hidden.
int wndToolbarHeight();
Rect wndMainClientRect();
/// In the main window's client coordinates.
Rect wndWorkspaceRect();
bool wndMainIsMaximized();

/// Moved onto the primary screen; one that is too large keeps to the left and top.
[[nodiscard]] Rect wndClampRectToScreen(const Rect& rect);
/// Moved until its top edge can be reached. With `clampFirst`, one that is wholly outside comes onto the
/// screen.
[[nodiscard]] Rect wndKeepRectInWorkspace(Rect rect, bool clampFirst = false);
/// Where a window that opens at `rect` stands wholly inside the workspace: moved in, and made smaller only
/// where it is larger. A place kept from a larger screen would otherwise leave it nearly out of sight.
[[nodiscard]] Rect wndOpenInWorkspace(const Rect& rect);

/// The window rectangle for a client area as large as `client`, with the window's corner at that of `client`.
Rect wndRectForClientAt(WindowStyles style, bool hasMenu, const Rect& client);
/// The width of the frame on each side.
Rect wndFrameInsets(Window window);

/// Moves a new window beside or below the others of its registered type; false when it stays.
bool wndCascadePlace(Window window);
void wndFitMainToScreen(Window mainWindow);

/// What the other side of a conversion counts from.
enum class PlaceOrigin : bool { MainWindow, Screen };
/// `TopLeft` is for a rectangle that holds a size in place of its second corner.
enum class RectCorners : bool { TopLeft, Both };

Point wndptScreenToWorkspace(Point point, PlaceOrigin from);
Point wndptWorkspaceToScreen(Point point, PlaceOrigin to);
Rect wndptRectToWorkspace(const Rect& rect, PlaceOrigin from, RectCorners corners = RectCorners::Both);
Rect wndptRectFromWorkspace(const Rect& rect, PlaceOrigin to, RectCorners corners = RectCorners::Both);

/// A window's place as an icon keeps it.
std::optional<Rect> wndptReadIconRect(IconId icon, PropertyTag tag, PlaceOrigin to = PlaceOrigin::MainWindow,
                                      RectCorners corners = RectCorners::Both);
Error wndptWriteIconRect(IconId icon, PropertyTag tag, const Rect& rect,
                         PlaceOrigin from = PlaceOrigin::MainWindow, RectCorners corners = RectCorners::Both);

/// The tags under which a course's editor settings keep the places of the palettes.
enum class PalettePlace : uint16_t {
    Toolbox = 2,
    Colors = 5,
    Fills = 7,
    Lines = 9,
    Modes = 11,
    Styles = 13,
    Align = 15
};

/// The place that `settings` holds, or else the usual one.
Point wndptPaletteDefaultPos(RecordId settings, PalettePlace palette);

}  // namespace loom
