// The one edit in which an icon of a map is renamed where its title stands.
#pragma once

#include <string>

#include "core/ids.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// Whether the icon may have that title, which for a Conditional response must compile. A refusal is
/// explained.
bool titleAcceptable(IconId icon, const std::string& title);

/// The edit control, for the Edit menu (`canDoEditAction`, `doEditAction`); none while it is closed.
Window mapTitleEditControl();
IconId mapTitleEditIcon();
inline bool mapTitleEditActive() { return bool(mapTitleEditControl()); }
/// Whether the author has typed or clicked in it, so that the Edit commands mean its text, not the icons.
bool mapTitleEditInUse();
/// The icon, once its text has been changed.
IconId mapTitleEditModifiedIcon();
/// Whether the changed text would be refused as a title. Says nothing.
bool mapTitleEditIsTaken();

/// Does nothing while the icon's window is closed. A text that was not stored is lost.
void mapBeginTitleEdit(IconId icon);
/// Opens it on the only selected icon of the active map window, unless it is open.
void mapEditActiveSelectionTitle();

enum class TitleEnd : uint8_t {
    Refused,    ///< The editor is still open, and the author knows why.
    Done,       ///< Also when no editor was open.
    DoneAsking  ///< The author was asked something on the way, so a click has been used up.
};
/// Stores a changed title as an undoable operation, and closes the editor.
TitleEnd mapTitleEditFinish();
/// The same for maps and library windows. False when either refused.
bool mapEndTitleEdits();
/// Closes it without storing.
void mapTitleEditDiscard();
/// Brings back the stored title.
void mapTitleEditCancel();

/// Keeps it on its icon's title after the layout has changed, or closes it when the icon has left.
void mapPlaceTitleEdit();
/// Shows a title that was changed from elsewhere.
void mapInvalidateIconTitle(IconId icon);

}  // namespace loom
