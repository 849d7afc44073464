#include "toolkit/dialog/dialog_lists.h"

#include <algorithm>

#include "toolkit/dialog/dialog_items.h"

namespace loom {
namespace {

int positionOf(std::optional<int> entry) { return entry ? *entry + 1 : 0; }

}  // namespace

bool dlgIsListItem(Window dialog, int item) {
    return isControlOfKind(dlgItem(dialog, item), ControlKind::List);
}

int dlgListCount(Window dialog, int item) { return listEntryCount(dlgItem(dialog, item)); }

int dlgListAdd(Window dialog, int item, std::string_view text, ListData data) {
    return positionOf(addListEntry(dlgItem(dialog, item), text, data));
}

int dlgListInsert(Window dialog, int item, int position, std::string_view text, ListData data) {
    return positionOf(insertListEntry(dlgItem(dialog, item), position - 1, text, data));
}

int dlgListReplace(Window dialog, int item, int position, std::string_view text) {
    if (position < 1 || position > dlgListCount(dialog, item)) return 0;
    const ListData data = dlgListData(dialog, item, position);
    const bool sorted = controlSpecOf(dlgItem(dialog, item))->style.has(ControlStyle::Sorted);
    dlgListDelete(dialog, item, position);
    return sorted ? dlgListAdd(dialog, item, text, data) : dlgListInsert(dialog, item, position, text, data);
}

void dlgListDelete(Window dialog, int item, int position) {
    removeListEntry(dlgItem(dialog, item), position - 1);
}

void dlgListReset(Window dialog, int item) { clearListEntries(dlgItem(dialog, item)); }

std::string dlgListText(Window dialog, int item, int position) {
    return listEntryText(dlgItem(dialog, item), position - 1);
}

ListData dlgListData(Window dialog, int item, int position) {
    return listEntryData(dlgItem(dialog, item), position - 1);
}

void dlgListSetData(Window dialog, int item, int position, ListData data) {
    setListEntryData(dlgItem(dialog, item), position - 1, data);
}

int dlgListCurSel(Window dialog, int item) { return positionOf(selectedListEntry(dlgItem(dialog, item))); }

int dlgListCaret(Window dialog, int item) { return positionOf(caretListEntry(dlgItem(dialog, item))); }

void dlgListSetCurSel(Window dialog, int item, int position) {
    selectListEntry(dlgItem(dialog, item), position - 1);
}

ListData dlgListSelectedData(Window dialog, int item) {
    return dlgListData(dialog, item, dlgListCurSel(dialog, item));
}

void dlgListShowSelection(Window dialog, int item) {
    setTopListEntry(dlgItem(dialog, item), dlgListCurSel(dialog, item) - 1);
}

int dlgListSelCount(Window dialog, int item) {
    return int(selectedListEntries(dlgItem(dialog, item)).size());
}

bool dlgListIsSelected(Window dialog, int item, int position) {
    return std::ranges::binary_search(selectedListEntries(dlgItem(dialog, item)), position - 1);
}

void dlgListSetSel(Window dialog, int item, int position, bool selected) {
    setListEntrySelected(dlgItem(dialog, item), position - 1, selected);
}

std::vector<int> dlgListSelection(Window dialog, int item) {
    std::vector<int> positions;
    for (int position = 1; position <= dlgListCount(dialog, item); ++position) {
        if (dlgListIsSelected(dialog, item, position)) positions.push_back(position);
    }
    return positions;
}

void dlgListSelectAll(Window dialog, int item) {
    for (int position = 1; position <= dlgListCount(dialog, item); ++position)
        dlgListSetSel(dialog, item, position, true);
}

int dlgListFindData(Window dialog, int item, ListData data) {
    const Window list = dlgItem(dialog, item);
    int position = listEntryCount(list);
    while (position > 0 && listEntryData(list, position - 1) != data) --position;
    return position;
}

int dlgListSelectData(Window dialog, int item, ListData data) {
    const int position = dlgListFindData(dialog, item, data);
    if (position != 0) dlgListSetCurSel(dialog, item, position);
    return position;
}

void dlgListDeleteData(Window dialog, int item, ListData data) {
    dlgListDelete(dialog, item, dlgListFindData(dialog, item, data));
}

}  // namespace loom
