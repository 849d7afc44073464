#include "dialogs/knowledge/ko_lists.h"

#include "toolkit/dialog/dialog_lists.h"

namespace loom {

bool koListFill(Window dialog, int item, const std::vector<size_t>& objects) {
    dlgListReset(dialog, item);
    for (const size_t object : objects) dlgListAdd(dialog, item, koBank()[object].name, ListData(object));
    if (objects.empty()) return false;
    dlgListSetCurSel(dialog, item, 1);
    return true;
}

const KoEntry* koListSelected(Window dialog, int item) {
    if (dlgListCurSel(dialog, item) <= 0) return nullptr;
    const auto index = size_t(dlgListSelectedData(dialog, item));
    return index < koBank().size() ? &koBank()[index] : nullptr;
}

}  // namespace loom
