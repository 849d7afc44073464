/*
 * Carries a spelling check through its dialogs, from the choice of scope to the closing alert. The
 * file-wide `state` keeps the last choices: the Spelling dialog writes it on OK, and
 * `spellCheckCommand` reads it once that dialog has ended. The command then sets up the engine,
 * builds one `SpellingSearch` and hands it to `check`, which either corrects by itself or lets the
 * Misspelled Word dialog drive the search. The engine must be set up before the search starts, and
 * the search closed before the author's place is restored.
 */
#include "dialogs/spelling/spelling_command.h"

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/text/strings.h"
#include "dialogs/spelling/personal_dictionary.h"
#include "dialogs/spelling/return_place.h"
#include "dialogs/spelling/spelling_engine.h"
#include "dialogs/spelling/spelling_search.h"
#include "graphics/screen/host.h"
#include "mapwin/map/title_editor.h"
#include "platform/base/scope.h"
#include "platform/system/paths.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// "Spelling"
enum SpellingItem {
    kDictionaryButton = 3,
    kScopeCombo = 4,
    kTitlesCheck,
    kDisplayCheck,
    kKeywordsCheck,
    kOptionsButton = 10
};
// "Spelling Options"
enum OptionsItem { kDictionariesField = 3, kAutoCorrectCheck };
// "Misspelled Word"
enum MisspelledItem {
    kIgnoreButton = 3,
    kIgnoreAllButton,
    kAddButton,
    kWordField = 7,
    kChangeToField,
    kSuggestionList,
    kChangeButton,
};

// Holds for what is typed into the change field and for automatic corrections alike.
constexpr size_t kReplacementLimit = 64;

struct PlaceControls {
    FindPlace place;
    int check;
};
// Filling, reading and enabling the boxes all run over this table, so a further place needs a row
// here and a box in the dialog.
constexpr PlaceControls kPlaces[] = {{FindPlace::Title, kTitlesCheck},
                                     {FindPlace::Display, kDisplayCheck},
                                     {FindPlace::Keyword, kKeywordsCheck}};

/// What the last check asked for, from the program's start.
struct SpellingState {
    bool remembered = false;
    Flags<FindPlace> places = FindPlace::Display;
    FindScope scope = FindScope::ThisFile;
} state;

class SpellingDialog : public DlgHandler {
public:
    explicit SpellingDialog(const FindOrigin& origin) : origin_(origin) {}

private:
    bool onFill() override {
        for (const ScopeChoice& choice : findSpellingScopeChoices(origin_))
            dlgListAdd(dialog(), kScopeCombo, choice.label, raw(choice.scope));
        // Positions in the list count from 1, and 0 means not found. A remembered scope may not be
        // on offer now, for instance highlighted text when nothing is highlighted, and then the
        // first choice is taken.
        if (dlgListSelectData(dialog(), kScopeCombo, raw(state.scope)) == 0)
            dlgListSetCurSel(dialog(), kScopeCombo, 1);
        for (const PlaceControls& controls : kPlaces)
            dlgCheckButton(dialog(), controls.check, state.places.has(controls.place));
        showState();
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.clicked(kTitlesCheck) || command.clicked(kDisplayCheck) ||
            command.clicked(kKeywordsCheck) || command.changed(kScopeCombo))
            return showState();
        if (command.clicked(kDictionaryButton)) return (void)dlgRunModal(DialogId::PersonalDictionary);
        if (command.clicked(kOptionsButton)) return (void)dlgRunModal(DialogId::SpellingOptions);
        if (command.clicked(kOkItem)) {
            // Disabled boxes are read too, so the places chosen earlier outlast a check of
            // highlighted text. Cancel leaves `state` as it was.
            state.places = checkedPlaces();
            state.scope = FindScope(dlgListSelectedData(dialog(), kScopeCombo));
            state.remembered = true;
        }
        DlgHandler::onCommand(command);
    }

    void onCloseBox() override { dlgEnd(dialog(), kCancelItem, kCancelItem, DlgEnding::Cancelled); }

    Flags<FindPlace> checkedPlaces() const {
        Flags<FindPlace> places;
        for (const PlaceControls& controls : kPlaces)
            places.set(controls.place, dlgIsButtonChecked(dialog(), controls.check));
        return places;
    }

    bool checksHighlight() const {
        return FindScope(dlgListSelectedData(dialog(), kScopeCombo)) == FindScope::HighlightedText;
    }

    /// The highlighted text says itself where it lies.
    void showState() {
        const bool highlight = checksHighlight();
        for (const PlaceControls& controls : kPlaces) dlgEnableItem(dialog(), controls.check, !highlight);
        // With this file as the scope and no box checked, OK is disabled; with highlighted text it
        // is enabled whatever the boxes say.
        dlgEnableItem(dialog(), kOkItem, highlight || !checkedPlaces().empty());
    }

    FindOrigin origin_;
};

// Works on the stored settings, not on the running engine. They are written at this dialog's own
// OK, so they stay even if the Spelling dialog is then cancelled.
class SpellingOptionsDialog : public DlgHandler {
    bool onFill() override {
        const SpellingOptions options = spellReadOptions();
        dlgSetItemText(dialog(), kDictionariesField, options.dictionaries);
        dlgCheckButton(dialog(), kAutoCorrectCheck, options.autoCorrect);
        return true;
    }

    bool onValidate(const DlgCommand& command) override {
        if (command.item == kOkItem)
            spellWriteOptions({dlgGetItemText(dialog(), kDictionariesField),
                               dlgIsButtonChecked(dialog(), kAutoCorrectCheck)});
        return true;
    }
};

// Takes the author through one word after another in a single run of the dialog. The search must
// already stand on a found word when it opens, since filling the dialog reads `current()`.
class MisspelledWordDialog : public DlgHandler {
public:
    explicit MisspelledWordDialog(SpellingSearch& search) : search_(search) {}

    SpellStep ending() const { return ending_; }

private:
    bool onFill() override {
        dlgLimitText(dialog(), kChangeToField, int(kReplacementLimit));
        showWord();
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        const std::string word = search_.current().word;
        if (command.clicked(kIgnoreButton)) return goOn();
        if (command.clicked(kIgnoreAllButton)) {
            spellIgnoreAll(word);
            return goOn();
        }
        if (command.clicked(kAddButton)) {
            spellAddToPersonal(word);
            return goOn();
        }
        if (command.clicked(kChangeButton) || command.doubleClicked(kSuggestionList)) {
            // The change field is what gets read below, so a double-clicked suggestion has to be
            // copied there first.
            if (command.doubleClicked(kSuggestionList)) copySuggestion();
            if (search_.change(dlgGetItemText(dialog(), kChangeToField))) goOn();
            return;
        }
        if (command.changed(kSuggestionList)) return copySuggestion();
        if (command.changed(kChangeToField))
            return dlgEnableItem(dialog(), kChangeButton, dlgItemHasText(dialog(), kChangeToField));
        // A check stopped here does not count as aborted, so the command reports it as complete.
        if (command.clicked(kCancelItem)) ending_ = SpellStep::Exhausted;
        DlgHandler::onCommand(command);
    }

    void copySuggestion() {
        const int chosen = dlgListCurSel(dialog(), kSuggestionList);
        if (chosen <= 0) return;
        dlgSetItemText(dialog(), kChangeToField, dlgListText(dialog(), kSuggestionList, chosen));
        dlgEnableItem(dialog(), kChangeButton, true);
    }

    void showWord() {
        const std::string& word = search_.current().word;
        dlgSetItemText(dialog(), kWordField, word);
        dlgListReset(dialog(), kSuggestionList);
        const std::vector<std::string> suggestions = spellSuggestions(word);
        for (const std::string& suggestion : suggestions) dlgListAdd(dialog(), kSuggestionList, suggestion);
        if (suggestions.empty()) {
            dlgSetItemText(dialog(), kChangeToField, word);
        } else {
            dlgListSetCurSel(dialog(), kSuggestionList, 1);
            dlgSetItemText(dialog(), kChangeToField, suggestions.front());
        }
        dlgEnableItem(dialog(), kChangeButton, true);
        dlgSetFocusItem(dialog(), kChangeToField);
        dlgSelectText(dialog(), kChangeToField);
    }

    void goOn() {
        // The dialog's own result is the same however the search ends; the caller learns the
        // reason from `ending()`.
        ending_ = search_.next();
        if (ending_ != SpellStep::Found)
            return dlgEnd(dialog(), kCancelItem, kCancelItem, DlgEnding::Cancelled);
        // Showing the next word opens and selects its place, which can put another window in
        // front.
        wndBringToFront(dialog());
        showWord();
    }

    SpellingSearch& search_;
    SpellStep ending_ = SpellStep::Found;
};

/// Every misspelled word with a suggestion that comes near enough is changed to it, without asking.
SpellStep correctAutomatically(SpellingSearch& search) {
    // `check` has already found the first word, so the loop starts at `Found` and handles that
    // word before it searches on. A word without a near suggestion, or one whose change is
    // refused, is left as it is and passed over.
    for (SpellStep step = SpellStep::Found;; step = search.next()) {
        if (step != SpellStep::Found) return step;
        if (const std::optional<std::string> correction = spellCorrection(search.current().word))
            (void)search.change(strCopyN(*correction, kReplacementLimit));
    }
}

/// Correcting without asking asks nobody anything, so a buffer that an opened display cannot get only costs
/// the speed of its painting.
std::function<void(Error)> bufferFailureReport() {
    // The answer comes from the engine's state, so this is asked after `spellEngineSetup`.
    if (!spellAutoCorrect()) return screenHooks().reportBufferFailure;
    return [](Error) {};
}

// The first word is looked for before any dialog opens, so a text without misspellings leads
// straight to the closing alert.
SpellStep check(SpellingSearch& search) {
    SpellStep step = search.next();
    if (step != SpellStep::Found) return step;
    if (spellAutoCorrect()) return correctAutomatically(search);
    MisspelledWordDialog dialog(search);
    dlgRunModal(DialogId::MisspelledWord, dialog);
    return dialog.ending();
}

}  // namespace

void spellCheckCommand() {
    // The title editor's selection is taken before the title is stored.
    const ReturnPlace place = ReturnPlace::now();
    if (!mapEndTitleEdits()) return;
    SpellingDialog choice(place.origin());
    if (dlgRunModal(DialogId::Spelling, choice) != kOkItem) return place.restore();
    // After the dialog, whose options may name other dictionaries.
    if (const Error problem = spellEngineSetup(); failed(problem)) {
        alertShow(Alert::FileError, FileErrorMessage::CannotOpen, pathForPeople(spellMainDictionaryPath()),
                  fileErrorText(problem));
        return place.restore();
    }
    SearchIcons icons = findSetupScope(state.scope, place.origin(), false);
    // Stands when the scope yields no icons, and the check is then reported as complete.
    SpellStep ending = SpellStep::Exhausted;
    // When both hold, the search is confined to the highlighted range, and `restore` allows for
    // corrections having changed its length.
    const bool highlight = state.scope == FindScope::HighlightedText && place.origin().highlight;
    if (!icons.empty()) {
        const std::optional<FindHighlight>& highlighted = place.origin().highlight;
        // The old hook comes back at the end of this block, after `search.close()`, so the closing
        // of displays is covered as well.
        const ScopedValue quiet(screenHooks().reportBufferFailure, bufferFailureReport());
        SpellingSearch search(std::move(icons), state.places,
                              highlight ? std::optional(highlighted->within) : std::nullopt);
        ending = check(search);
        search.close();
    }
    alertShow(ending == SpellStep::Aborted ? Alert::SpellCheckAborted : Alert::SpellCheckComplete);
    place.restore(highlight);
    spellEngineEnd();
}

// The options dialog takes no arguments and is registered by type. The Spelling and Misspelled
// Word dialogs need an origin or a search, so they are handed to `dlgRunModal` as objects.
void spellingDialogsRegister() {
    state = {};
    dlgSetHandler<SpellingOptionsDialog>(DialogId::SpellingOptions);
    personalDictionaryRegister();
}

}  // namespace loom
