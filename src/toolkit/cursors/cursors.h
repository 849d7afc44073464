#pragma once

// The cursor that shows. The *saved* one is what the author or a script asked for, and comes back whenever
// the program has no other to show.

#include <vector>

#include "platform/windows/cursor.h"
#include "toolkit/cursors/cursor_ref.h"

namespace loom {

/// Needs the window system. From then on cursors follow the opening and closing of files, and the copying and
/// deleting of icons.
void cursInit();
void cursTerm();

/// Both give what was current before. A cursor that does not exist leaves the pointer as it is.
CursorCode cursSet(CursorCode code);
CursorRef cursSetRef(CursorRef ref);
CursorRef cursCurrent();

CursorRef cursSaved();
/// Gives the previous one.
CursorRef cursSetSaved(CursorRef ref);
/// Shows the saved cursor, or none while it is hidden.
void cursRestore();
/// Shows the current cursor again, as the pointer moves over a window, or none while it is hidden.
void cursShowCurrent();

/// These two count.
void cursHideForRun();
void cursShowForRun();
/// Whatever the count was, it becomes that of one hiding, or none.
void cursHideAll();
void cursShowAll();
void cursResetCount();
bool cursIsHidden();

/// A built-in cursor or one of the program's own; none for other codes.
Cursor cursBuiltInHandle(CursorCode code);
/// None when there is no such cursor.
Cursor cursHandle(CursorRef ref);

/// The built-in cursors when there is no file, otherwise the file's custom cursors by rising number.
std::vector<CursorRef> cursAvailable(FileIndex file);

/// Makes the handles of a file's custom cursors, in place of any it had.
void cursLoadFileCursors(FileIndex file);
void cursFreeFileCursors(FileIndex file);

// What the system functions do. `ShowCursor` is `cursShowAll` or `cursHideAll`.

/// `SetCursor`.
void cursSetFromScript(CursorCode code);
/// `MoveCursor`: to a point of the presentation's content, or of the screen when there is no presentation.
void cursMoveFromScript(Point point);

}  // namespace loom
