#pragma once

// A dialog's controls by their ids. A missing control changes nothing, and answers zero or nothing. For
// anything else, use `dlgItem` with the functions of platform/controls/ and platform/windows/.

#include <span>
#include <string>
#include <string_view>

#include "platform/controls/button.h"
#include "platform/controls/control.h"
#include "platform/controls/edit.h"

namespace loom {

Window dlgItem(Window dialog, int item);

void dlgEnableItem(Window dialog, int item, bool enable);
bool dlgIsItemEnabled(Window dialog, int item);
void dlgShowItem(Window dialog, int item, bool show);
/// Hides a control by parking it outside the dialog, which showing its tab page does not undo. It is enabled
/// only while it is shown and allowed.
void dlgShowItemByPlace(Window dialog, int item, bool show, bool allowed = true);
bool dlgItemIsTabStop(Window dialog, int item);

/// The dialog also returns there whenever it is activated.
void dlgSetFocusItem(Window dialog, int item);
/// The control that has the focus, or had it last.
int dlgFocusItemId(Window dialog);

/// In the dialog's client area.
Rect dlgGetItemRect(Window dialog, int item);
void dlgMoveItem(Window dialog, int item, const Rect& rect);
Rect dlgItemClientRect(Window dialog, int item);
void dlgInvalidateItem(Window dialog, int item, bool erase = true);
/// Switching it on also repaints the control at once.
void dlgSetRedraw(Window dialog, int item, bool redraw);
void dlgSetItemFont(Window dialog, int item, Font font);
/// Shows a piece of artwork in a picture control, stretched to `size` unless that is empty.
void dlgSetItemIcon(Window dialog, int item, std::string_view artName, Size size = {});

// Text.

std::string dlgGetItemText(Window dialog, int item);
void dlgSetItemText(Window dialog, int item, std::string_view text);
/// Whether there is anything but blanks.
bool dlgItemHasText(Window dialog, int item);
/// 0 when the text is not a whole number.
int dlgGetItemInt(Window dialog, int item);
void dlgSetItemInt(Window dialog, int item, int value);
/// An empty control stays empty, and what is no number becomes the minimum. A corrected text is selected.
void dlgClampItemInt(Window dialog, int item, int minimum, int maximum);

void dlgSetItemReadOnly(Window dialog, int item, bool readOnly);
void dlgLimitText(Window dialog, int item, int bytes);
void dlgSelectText(Window dialog, int item, EditRange range = kWholeEditText);
EditRange dlgGetSelection(Window dialog, int item);
/// Appends to a log. When that would outgrow `maxLength`, the lines up to and including the one that holds
/// byte `dropThrough` go first.
void dlgAppendLine(Window dialog, int item, std::string_view text, size_t maxLength, size_t dropThrough);

/// Standard edits and their superclasses, and the calculation editor.
bool dlgIsEditClass(Window window);
bool dlgFocusIsEdit(Window dialog);
/// The same of `dlgFocusItemId`.
bool dlgRecordedFocusIsEdit(Window dialog);

// Buttons.

void dlgCheckButton(Window dialog, int item, bool checked);
/// True also for the mixed state.
bool dlgIsButtonChecked(Window dialog, int item);
void dlgSetCheck(Window dialog, int item, CheckState state);
CheckState dlgGetCheck(Window dialog, int item);
/// Of the buttons from `first` to `last`, checks that one alone.
void dlgCheckRadio(Window dialog, int first, int last, int checked);
/// A check box is unchecked while it is disabled; `wasChecked` keeps its state meanwhile. The handler hears
/// of each change of the check as a click.
void dlgSetOptionEnabled(Window dialog, int item, bool enable, bool& wasChecked);
/// 0 when there is none; see also `setDefaultDialogButton`.
int dlgDefaultPushButton(Window dialog);
/// Shows a button held down for a moment.
void dlgShowButtonPressed(Window dialog, int item, int milliseconds);

// Tabs count from 1; 0 is none.

int dlgCurrentTab(Window dialog);
void dlgSelectTab(Window dialog, int tab);

struct DlgToolTip {
    int item = 0;
    int textNumber = 0;  ///< In the string table.
};

/// For `onMouseMove`: offers the tip of the control at that point. A tip that never changes is better
/// written in the layout.
void dlgItemToolTipAt(Window dialog, std::span<const DlgToolTip> tips, Point point);

}  // namespace loom
