/*
 * Lists the course icons that pass a caller's test and lets the user go to one, select all or
 * update the selected ones from their libraries. Each row carries its icon's bits as data, from
 * which the icon is recovered. Derived dialogs supply the item ids, the confirmation and whether
 * updating is allowed. Updates gather in one object, which is made undoable when the dialog closes
 * with OK.
 */
#include "dialogs/libraries/linked_icon_list.h"

#include <optional>

#include "core/alerts/alerts.h"
#include "core/time/wait_cursor.h"
#include "mapwin/map/icon_navigation.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/file_indexes.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {

void LinkedIconList::listIcons(const std::function<bool(IconId)>& wanted) {
    dlgListReset(dialog(), items_.list);
    for (const IconId icon : iconDescendants(topIcon(kCourseFile))) {
        if (wanted(icon)) dlgListAdd(dialog(), items_.list, titleGetOrDefault(icon), icon.bits());
    }
    enableButtons();
}

void LinkedIconList::enableButtons() {
    const int selected = dlgListSelCount(dialog(), items_.list);
    dlgEnableItem(dialog(), items_.showIcon, selected == 1);
    dlgEnableItem(dialog(), items_.selectAll, dlgListCount(dialog(), items_.list) > 0);
    dlgEnableItem(dialog(), items_.update, selected > 0 && allowsUpdate());
}

IconId LinkedIconList::iconAt(int position) const {
    return IconId(uint32_t(dlgListData(dialog(), items_.list, position)));
}

void LinkedIconList::onCommand(const DlgCommand& command) {
    if (command.clicked(items_.showIcon)) {
        // The icon is read before the dialog closes, while the list can still be asked.
        const IconId chosen = iconAt(dlgListCurSel(dialog(), items_.list));
        dlgCloseModeless(dialog(), kOkItem);
        return mapGoToIcon(chosen);
    }
    if (command.clicked(items_.selectAll)) dlgListSelectAll(dialog(), items_.list);
    if (command.clicked(items_.update)) updateSelected();
    // Any command may have changed the selection, so the buttons are set after each one that
    // leaves the dialog open.
    enableButtons();
    DlgHandler::onCommand(command);
}

void LinkedIconList::onClosing(int item) {
    // Going to an icon closes with OK too, so the updates made before it also become undoable.
    if (item == kOkItem) updates_.makeUndoable();
}

void LinkedIconList::updateSelected() {
    const std::vector<int> rows = dlgListSelection(dialog(), items_.list);
    const bool several = rows.size() > 1;
    if (!confirmUpdate(several)) return;
    // The author reads what went wrong under the ordinary cursor.
    std::optional<WaitCursor> busy(std::in_place);
    const auto tell = [&busy](auto... alert) {
        busy.reset();
        alertShow(alert...);
        busy.emplace();
    };
    bool toldOfBroken = false;
    // With several rows, each updated one is deselected, so what stays selected still needs
    // attention. If rows 2, 5 and 7 are selected and 5 is broken, only 5 remains. If 5 fails to
    // update instead, the loop stops with 5 and 7 selected. Broken links are reported once per
    // run.
    for (const int row : rows) {
        waitCursorTick();
        const IconId icon = iconAt(row);
        if (!libLinkedIcon(icon)) {
            if (!std::exchange(toldOfBroken, true)) tell(Alert::BrokenLinksNotUpdated);
        } else if (!updates_.update(icon)) {
            return tell(Alert::CannotUpdateIcon, titleGetOrDefault(icon));
        } else if (several) {
            dlgListSetSel(dialog(), items_.list, row, false);
        }
    }
}

}  // namespace loom
