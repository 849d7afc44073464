/*
 * Lets the author pick one of the forms that `tbPasteForms` offers and pastes in that form. The
 * dialog works on its own copy of the offers, shown in the same order, so a list position leads
 * straight back to its offer. Choosing OK or double-clicking a row copies that offer into
 * `chosen`, which the command reads only after the dialog ends with `kOkItem`.
 */
#include "dialogs/import/paste_special.h"

#include <array>
#include <string_view>
#include <vector>

#include "displayedit/commands/edit_commands.h"
#include "displayedit/session/session.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

constexpr int kFormList = 3;

/// As the list shows them, by `PasteForm`; a reader's media show by their reader's name.
constexpr std::array<std::string_view, 3> kFormNames = {"Graphic Objects", "Unformatted Text", "Bitmap"};

// The view points into the offer's own `name` for a reader, so the offer must outlive it.
std::string_view nameOf(const PasteOffer& offer) {
    return offer.form == PasteForm::Reader ? std::string_view(offer.name) : kFormNames[size_t(offer.form)];
}

class PasteSpecialDialog : public DlgHandler {
public:
    explicit PasteSpecialDialog(std::vector<PasteOffer> forms) : forms_(std::move(forms)) {}

    /// The form chosen with Paste.
    PasteOffer chosen;

private:
    bool onFill() override {
        for (const PasteOffer& form : forms_) dlgListAdd(dialog(), kFormList, nameOf(form));
        dlgListSetCurSel(dialog(), kFormList, 1);
        dlgSetFocusItem(dialog(), kFormList);
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        // A double click ends the dialog from here, so it must take the choice first, or `chosen`
        // would still be empty when the command pastes.
        if (command.doubleClicked(kFormList) && takeChoice()) return dlgEnd(dialog(), kOkItem, kOkItem);
        if (command.changed(kFormList))
            dlgEnableItem(dialog(), kOkItem, dlgListCurSel(dialog(), kFormList) > 0);
        DlgHandler::onCommand(command);
    }

    bool onValidate(const DlgCommand& command) override { return command.item != kOkItem || takeChoice(); }

    /// False while no form is selected.
    bool takeChoice() {
        const int position = dlgListCurSel(dialog(), kFormList);
        // List positions count from 1: with three forms, position 3 takes `forms_[2]`, while 0 and
        // 4 are refused.
        if (position < 1 || position > int(forms_.size())) return false;
        chosen = forms_[size_t(position - 1)];
        return true;
    }

    std::vector<PasteOffer> forms_;
};

}  // namespace

void pasteSpecialCommand() {
    if (tbIsEditingLinkedIcon()) return;
    const std::vector<PasteOffer> forms = tbPasteForms();
    if (forms.empty()) return tbPaste();  // which tells that nothing here reads the clipboard
    PasteSpecialDialog dialog(forms);
    if (dlgRunModal(DialogId::PasteSpecial, dialog) == kOkItem) tbPasteAs(dialog.chosen);
}

}  // namespace loom
