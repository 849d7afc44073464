#pragma once

// A dialog's lists and combo boxes by their ids. Positions count from 1; 0 is none.

#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/list.h"

namespace loom {

/// False for a combo box.
bool dlgIsListItem(Window dialog, int item);
int dlgListCount(Window dialog, int item);

/// Both answer the position of the new entry.
int dlgListAdd(Window dialog, int item, std::string_view text, ListData data = 0);
int dlgListInsert(Window dialog, int item, int position, std::string_view text, ListData data = 0);
/// The entry keeps its data; in a sorted list it moves to its new place, which is returned.
int dlgListReplace(Window dialog, int item, int position, std::string_view text);
void dlgListDelete(Window dialog, int item, int position);
void dlgListReset(Window dialog, int item);

std::string dlgListText(Window dialog, int item, int position);
ListData dlgListData(Window dialog, int item, int position);
void dlgListSetData(Window dialog, int item, int position, ListData data);

/// 0 unless exactly one entry is selected.
int dlgListCurSel(Window dialog, int item);
void dlgListSetCurSel(Window dialog, int item, int position);
ListData dlgListSelectedData(Window dialog, int item);
/// Scrolls the selected entry to the top.
void dlgListShowSelection(Window dialog, int item);

/// The entry with the caret, 0 for none.
int dlgListCaret(Window dialog, int item);
int dlgListSelCount(Window dialog, int item);
bool dlgListIsSelected(Window dialog, int item, int position);
void dlgListSetSel(Window dialog, int item, int position, bool selected);
/// The positions of the selected entries, in order.
std::vector<int> dlgListSelection(Window dialog, int item);
void dlgListSelectAll(Window dialog, int item);

/// These act on the last entry with that data. The first two answer its position.
int dlgListFindData(Window dialog, int item, ListData data);
int dlgListSelectData(Window dialog, int item, ListData data);
void dlgListDeleteData(Window dialog, int item, ListData data);

}  // namespace loom
