#pragma once

// Where dialogs go, and the memory of the place, size and tab that each had last. The memory lasts while the
// program runs. As a rule a handler applies it in `onFill` and remembers in `onClosing`.

#include <optional>
#include <span>

#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// In the main window's client area.
Rect dlgMainRectOf(Window window);
void dlgMoveInMain(Window window, Point corner);
/// The rectangle in the top right corner of the workspace.
Rect dlgPlaceTopRight(const Rect& rect);
/// Moves a dialog that overlaps any of `keepClear` (in the main window's client area) the shortest way to a
/// place beside one of them that overlaps none, within the workspace and the screen's work area. Where there
/// is no such place it stays. Answers whether it is clear of them now.
bool dlgMoveClearOf(Window dialog, std::span<const Rect> keepClear);

/// The first time, only starts the record of this kind of dialog. Returns the tab that shows.
int dlgApplyPlacement(Window dialog);

// These change nothing until `dlgApplyPlacement` has started the record.

void dlgRememberPosition(Window dialog);
void dlgRememberSize(Window dialog);
/// A second size, such as that of a folded dialog. It counts until `dlgRememberSize`.
void dlgRememberAltSize(Window dialog);
void dlgRememberTab(Window dialog);
/// Position, size and tab.
void dlgRememberPlacement(Window dialog);

/// By how much the dialog is larger than remembered, for a handler that moves its own controls. While
/// `dlgApplyPlacement` resizes it, that is measured from the size it opened with.
Size dlgSizeChange(Window dialog);
/// The size that this kind of dialog had when it was first seen.
std::optional<Size> dlgFirstSize(Window dialog);

/// For `dlgFreeResources`.
void dlgForgetPlacements();

}  // namespace loom
