/*
 * Refills a list with the entries that a predicate allows, picked from a copy of the full list,
 * and keeps the icon's setting among them.
 */
#include "dialogs/properties/list_choices.h"

#include "toolkit/dialog/dialog_lists.h"

namespace loom {

void ListChoices::offer(const std::function<bool(const Choice&)>& allowed, ListData fallback) {
    const Window dialog = owner_.dialog();
    const DlgItemDesc* item = owner_.items().find(control_);
    if (!item) return;
    // Read once, before the first reset; later the control holds only what the last call allowed.
    if (all_.empty()) {
        for (int at = 1; at <= dlgListCount(dialog, control_); ++at)
            all_.push_back({at, dlgListText(dialog, control_, at), dlgListData(dialog, control_, at)});
    }

    dlgListReset(dialog, control_);
    for (const Choice& choice : all_) {
        if (allowed(choice)) dlgListAdd(dialog, control_, choice.text, choice.data);
    }
    if (!dlgListFindData(dialog, control_, owner_.setting(item->selector)))
        owner_.setSetting(item->selector, uint16_t(fallback));
    owner_.items().load(control_);
}

}  // namespace loom
