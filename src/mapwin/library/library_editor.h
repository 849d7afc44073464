// The one edit in which a title, a link name or a description is typed where it stands in a library window.
#pragma once

#include "mapwin/library/library_rows.h"
#include "platform/windows/window.h"

namespace loom {

/// For the Edit menu; none while it is closed.
Window libWindowEditControl();
/// The icon whose text it edits, and which of them; the null id while it is closed.
IconId libWindowEditIcon();
LibraryField libWindowEditField();

/// Selects the icon alone and starts editing one of its texts.
void libWindowSelectIcon(IconId icon, LibraryField field);
/// Stores a changed text as an undoable operation, and closes the editor. False when the text is refused.
bool libWindowEndEdit();
void libWindowDiscardEdit();
/// Tab and Enter: ends the edit and goes on with the next text.
void libWindowEditNext(bool backwards);
/// Keeps it on its text after the rows have moved, or closes it when its icon has gone.
void libWindowPlaceEdit();

}  // namespace loom
