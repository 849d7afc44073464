#include "toolkit/dialog/dialog_items.h"

#include "core/text/numbers.h"
#include "core/text/string_table.h"
#include "platform/controls/dialog.h"
#include "platform/controls/tab_control.h"
#include "platform/controls/tool_tip.h"
#include "platform/drawing/art.h"
#include "platform/windows/focus.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/paint.h"
#include "toolkit/dialog/control_classes.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/child_windows.h"

namespace loom {
namespace {

std::optional<int> wholeNumberOf(std::string_view text) {
    const ParsedLong number = strParseLong(text);
    const bool whole = number.end != 0 && text.find_first_not_of(' ', number.end) == std::string_view::npos;
    return whole ? std::optional(number.value) : std::nullopt;
}

}  // namespace

Window dlgItem(Window dialog, int item) { return item != 0 ? childWindowById(dialog, item) : Window(); }

void dlgEnableItem(Window dialog, int item, bool enable) {
    const Window control = dlgItem(dialog, item);
    const bool losesFocus = !enable && control && control == focusWindow();
    enableWindow(control, enable);
    // The keyboard must go on working after a button has disabled itself.
    if (losesFocus) focusDialogControl(nextTabStop(dialog, control));
}

bool dlgIsItemEnabled(Window dialog, int item) { return isWindowEnabled(dlgItem(dialog, item)); }

void dlgShowItem(Window dialog, int item, bool show) {
    showWindow(dlgItem(dialog, item), show ? ShowCommand::Show : ShowCommand::Hide);
}

void dlgShowItemByPlace(Window dialog, int item, bool show, bool allowed) {
    parkControl(dlgItem(dialog, item), !show);
    dlgEnableItem(dialog, item, show && allowed);
    dlgInvalidateItem(dialog, item);
}

bool dlgItemIsTabStop(Window dialog, int item) {
    return windowStyle(dlgItem(dialog, item)).has(WindowStyle::TabStop);
}

void dlgSetFocusItem(Window dialog, int item) {
    const Window control = dlgItem(dialog, item);
    if (!control) return;
    noteDialogFocus(control);
    if (isWindowVisible(dialog)) wndSetFocus(control);
}

int dlgFocusItemId(Window dialog) { return windowId(lastFocusedControl(dialog)); }

Rect dlgGetItemRect(Window dialog, int item) { return windowRectInParent(dlgItem(dialog, item)); }

void dlgMoveItem(Window dialog, int item, const Rect& rect) { setWindowRect(dlgItem(dialog, item), rect); }

Rect dlgItemClientRect(Window dialog, int item) { return clientRect(dlgItem(dialog, item)); }

void dlgInvalidateItem(Window dialog, int item, bool erase) {
    invalidateWindow(dlgItem(dialog, item), erase);
}

void dlgSetRedraw(Window dialog, int item, bool redraw) {
    setControlRedraw(dlgItem(dialog, item), redraw);
    if (!redraw) return;
    dlgInvalidateItem(dialog, item);
    updateWindow(dlgItem(dialog, item));
}

void dlgSetItemFont(Window dialog, int item, Font font) { setControlFont(dlgItem(dialog, item), font); }

void dlgSetItemIcon(Window dialog, int item, std::string_view artName, Size size) {
    setControlPicture(dlgItem(dialog, item), artBitmap(artName, {.size = size}));
}

std::string dlgGetItemText(Window dialog, int item) { return windowText(dlgItem(dialog, item)); }

void dlgSetItemText(Window dialog, int item, std::string_view text) {
    setWindowText(dlgItem(dialog, item), text);
}

bool dlgItemHasText(Window dialog, int item) {
    return dlgGetItemText(dialog, item).find_first_not_of(' ') != std::string::npos;
}

int dlgGetItemInt(Window dialog, int item) { return wholeNumberOf(dlgGetItemText(dialog, item)).value_or(0); }

void dlgSetItemInt(Window dialog, int item, int value) {
    dlgSetItemText(dialog, item, std::to_string(value));
}

void dlgClampItemInt(Window dialog, int item, int minimum, int maximum) {
    const std::string text = dlgGetItemText(dialog, item);
    const std::optional<int> value = wholeNumberOf(text);
    if (text.empty() || (value && *value >= minimum && *value <= maximum)) return;
    dlgSetItemInt(dialog, item, value && *value > maximum ? maximum : minimum);
    dlgSelectText(dialog, item);
}

void dlgSetItemReadOnly(Window dialog, int item, bool readOnly) {
    setEditReadOnly(dlgItem(dialog, item), readOnly);
}

void dlgLimitText(Window dialog, int item, int bytes) { setEditLimit(dlgItem(dialog, item), bytes); }

void dlgSelectText(Window dialog, int item, EditRange range) {
    setEditSelection(dlgItem(dialog, item), range);
}

EditRange dlgGetSelection(Window dialog, int item) { return editSelection(dlgItem(dialog, item)); }

void dlgAppendLine(Window dialog, int item, std::string_view text, size_t maxLength, size_t dropThrough) {
    constexpr size_t kReserve = 3;
    const Window edit = dlgItem(dialog, item);
    const std::string log = windowText(edit);
    if (log.size() + text.size() + kReserve > maxLength) {
        const size_t lineEnd = log.find('\n', dropThrough);
        setEditSelection(edit, {0, lineEnd == std::string::npos ? kEndOfEditText : int(lineEnd) + 1});
        replaceEditSelection(edit, "");
    }
    setEditSelection(edit, {kEndOfEditText, kEndOfEditText});
    replaceEditSelection(edit, text);
}

bool dlgIsEditClass(Window window) {
    return isEditControl(window) || isWindowOfClass(window, kCalcEditorClass);
}

bool dlgFocusIsEdit(Window dialog) {
    return dlgIsEditClass(focusWindow()) && parentWindow(focusWindow()) == dialog;
}

bool dlgRecordedFocusIsEdit(Window dialog) { return dlgIsEditClass(lastFocusedControl(dialog)); }

void dlgCheckButton(Window dialog, int item, bool checked) {
    dlgSetCheck(dialog, item, checked ? CheckState::Checked : CheckState::Unchecked);
}

bool dlgIsButtonChecked(Window dialog, int item) {
    return dlgGetCheck(dialog, item) != CheckState::Unchecked;
}

void dlgSetCheck(Window dialog, int item, CheckState state) { setButtonCheck(dlgItem(dialog, item), state); }

CheckState dlgGetCheck(Window dialog, int item) { return buttonCheck(dlgItem(dialog, item)); }

void dlgCheckRadio(Window dialog, int first, int last, int checked) {
    for (int item = first; item <= last; ++item) dlgCheckButton(dialog, item, item == checked);
    if (isWindowVisible(dialog)) noteDialogFocus(dlgItem(dialog, checked));
}

void dlgSetOptionEnabled(Window dialog, int item, bool enable, bool& wasChecked) {
    if (!dlgItem(dialog, item) || dlgIsItemEnabled(dialog, item) == enable) return;
    if (enable) {
        dlgEnableItem(dialog, item, true);
    } else {
        wasChecked = dlgIsButtonChecked(dialog, item);
    }
    if (wasChecked) {
        dlgCheckButton(dialog, item, enable);
        dlgSendCommand(dialog, {item, DlgCommandKind::Clicked});
    }
    if (!enable) dlgEnableItem(dialog, item, false);
}

int dlgDefaultPushButton(Window dialog) { return windowId(defaultDialogButton(dialog)); }

void dlgShowButtonPressed(Window dialog, int item, int milliseconds) {
    const Window button = dlgItem(dialog, item);
    if (!button || milliseconds <= 0) return;
    showButtonPressed(button, true);
    updateWindow(button);
    sleepPresenting(milliseconds);
    showButtonPressed(button, false);
}

int dlgCurrentTab(Window dialog) { return currentTab(dlgItem(dialog, kTabsItem)); }

void dlgSelectTab(Window dialog, int tab) { selectTab(dlgItem(dialog, kTabsItem), tab); }

void dlgItemToolTipAt(Window dialog, std::span<const DlgToolTip> tips, Point point) {
    for (const DlgToolTip& tip : tips) {
        const Rect area = dlgGetItemRect(dialog, tip.item);
        if (area.contains(point) && isWindowVisible(dlgItem(dialog, tip.item))) {
            return offerToolTip(dialog, area, strLoadText(tip.textNumber));
        }
    }
}

}  // namespace loom
