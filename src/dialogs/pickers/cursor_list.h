#pragma once

// An owner-drawn list of the standard cursors and those of a file. An entry's data is its `CursorCode`.

#include "toolkit/cursors/cursor_ref.h"
#include "toolkit/dialog/dialog_events.h"

namespace loom {

inline constexpr int kCursorRowHeight = 42;

void cursorListFill(Window dialog, int item, FileIndex file);
/// The use by whoever has the `current` cursor is not counted.
void cursorListDrawRow(const DlgDrawing& row, FileIndex file, CursorRef current = {});
int cursorOtherUses(CursorRef cursor, CursorRef current);

}  // namespace loom
