/*
 * Shows the author's own spelling words as a list to add to and delete from. While the dialog is
 * open the list control is the only working copy: it is filled from the stored words, and OK
 * writes all its rows back at once. The buttons are enabled anew after each change, from the typed
 * word and the selection.
 */
#include "dialogs/spelling/personal_dictionary.h"

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/text/strings.h"
#include "dialogs/spelling/spelling_engine.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

// The values run on from 3, so the list is 4 and the buttons are 5 and 6.
enum PersonalDictionaryItem { kWordField = 3, kWordList, kAddButton, kDeleteButton };

/// The words that the list holds, kept only when OK is pressed.
class PersonalDictionaryDialog : public DlgHandler {
    bool onFill() override {
        dlgLimitText(dialog(), kWordField, int(kSpellWordLimit));
        for (const std::string& word : spellPersonalWords()) {
            // A word that is stored twice gets one row.
            if (!has(word)) dlgListAdd(dialog(), kWordList, word);
        }
        showState();
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.clicked(kAddButton)) return add();
        if (command.clicked(kDeleteButton)) return remove();
        if (command.changed(kWordList)) {
            // Rows count from 1, so 0 means that none is chosen and the field keeps its text.
            if (const int chosen = dlgListCurSel(dialog(), kWordList))
                dlgSetItemText(dialog(), kWordField, dlgListText(dialog(), kWordList, chosen));
            return showState();
        }
        if (command.changed(kWordField)) return showState();
        DlgHandler::onCommand(command);
    }

    bool onValidate(const DlgCommand& command) override {
        // Only OK writes; other ways out leave the stored words alone.
        if (command.item != kOkItem) return true;
        std::vector<std::string> words;
        for (int position = 1; position <= dlgListCount(dialog(), kWordList); ++position)
            words.push_back(dlgListText(dialog(), kWordList, position));
        const Error error = spellWritePersonalWords(words);
        if (!failed(error)) return true;
        alertShow(Alert::FileError, FileErrorMessage::CannotCreate, fileErrorText(error));
        // Refuses the OK, so the author's changes are still in the list after a failed write.
        return false;
    }

    /// A word is one, without blanks around it.
    std::string typedWord() const { return std::string(strTrim(dlgGetItemText(dialog(), kWordField))); }

    // Compares exactly, so "Loom" and "loom" are two words.
    bool has(std::string_view word) const {
        for (int position = 1; position <= dlgListCount(dialog(), kWordList); ++position) {
            if (dlgListText(dialog(), kWordList, position) == word) return true;
        }
        return false;
    }

    void add() {
        const std::string word = typedWord();
        if (word.empty()) return;
        if (!has(word)) dlgListAdd(dialog(), kWordList, word);
        // Selects the word alone, also when it was there already. Its row is searched for, so
        // nothing depends on where the list put it.
        for (int position = 1; position <= dlgListCount(dialog(), kWordList); ++position)
            dlgListSetSel(dialog(), kWordList, position, dlgListText(dialog(), kWordList, position) == word);
        dlgListShowSelection(dialog(), kWordList);
        dlgSetItemText(dialog(), kWordField, "");
        dlgSetFocusItem(dialog(), kWordField);
        showState();
    }

    void remove() {
        const std::vector<int> chosen = dlgListSelection(dialog(), kWordList);
        // Goes from the last row to the first, because deleting moves up the rows below: with 2
        // and 5 chosen, deleting 2 first would turn 5 into 4.
        for (auto position = chosen.rbegin(); position != chosen.rend(); ++position)
            dlgListDelete(dialog(), kWordList, *position);
        showState();
    }

    void showState() {
        const std::string word = typedWord();
        // A blank inside makes it more than one word: "New York" cannot be added, while " York "
        // is trimmed and can.
        dlgEnableItem(dialog(), kAddButton, !word.empty() && word.find_first_of(" \t") == std::string::npos);
        dlgEnableItem(dialog(), kDeleteButton, dlgListSelCount(dialog(), kWordList) > 0);
    }
};

}  // namespace

void personalDictionaryRegister() { dlgSetHandler<PersonalDictionaryDialog>(DialogId::PersonalDictionary); }

}  // namespace loom
