// Keywords: those of one icon at the left, and those of the others, to copy from, at the right.

#include "core/alerts/alerts.h"
#include "core/search/words.h"
#include "core/text/strings.h"
#include "dialogs/find/find_scope.h"
#include "dialogs/icon_facts/icon_fact_dialogs.h"
#include "dialogs/icon_row.h"
#include "platform/controls/dialog.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

// Names without a number count on from the one before: kTyped is 4 and kRemove is 14. A name put
// in between would shift those behind it, down to kRemove, away from their dialog items.
enum Item {
    kOwn = 3,
    kTyped,
    kModify,
    kAdd,
    kSelectAll,
    kOthers,
    kCopy,
    kType,
    kIcons,
    kEditOther,
    kNested,
    kRemove,
    kSubject = 17
};

// Keeps the type filter and the nested setting for the whole course, and is the root of the icon
// list when the dialog was not opened from a library.
constexpr IconId kCourse = topIcon(kCourseFile);

using Keywords = std::vector<std::string>;

// Skips leading word breaks, then takes characters up to the next one, so "  red green" gives
// "red" and a text of blanks gives an empty view. Both loops advance by the size of a whole
// character, so that one of several bytes is not split. The result points into the argument and is
// good only as long as that text lives.
std::string_view firstWord(std::string_view text) {
    while (!text.empty() && isWordBreakChar(text)) text.remove_prefix(strCharAt(text).size());
    size_t end = 0;
    while (end < text.size() && !isWordBreakChar(text.substr(end))) end += strCharAt(text, end).size();
    return text.substr(0, end);
}

// Case does not count, and the spelling that came first stays: adding "Red" to a list with "red"
// changes nothing. Empty words are dropped here, so callers need not test for them.
void addOnce(Keywords& keywords, std::string_view word) {
    const auto same = [word](const std::string& known) { return strEqualNoCase(known, word); };
    if (!word.empty() && std::ranges::none_of(keywords, same)) keywords.emplace_back(word);
}

// Works on a copy of the subject's keywords. Buttons change keywords_ and the list box is rebuilt
// from it; the icon itself is written only by store(), on OK or before another icon becomes the
// subject.
class KeywordsDialog : public DlgHandler {
    void onPlace() override {}

    bool onFill() override {
        const IconId library = FindOrigin::now().library();
        root_ = library ? library : kCourse;
        // Free doubles as the value for "All": showIcons lets each icon through while it is
        // selected.
        dlgListAdd(dialog(), kType, "All", raw(IconType::Free));
        for (int type = raw(IconType::Display); type <= raw(IconType::KnowledgeObject); ++type)
            dlgListAdd(dialog(), kType, iconTypeName(IconType(type)), type);
        // A stored filter for one type gives way to the type of the icon being edited, so that
        // this icon is in the list and can be selected below. With "All" stored, or without an
        // icon, the stored value is used as it is.
        const IconType stored = iconGetInfo(kCourse, sel::kKeywordsTypeFilter);
        dlgListSelectData(dialog(), kType,
                          raw(icon() && stored != IconType::Free ? iconType(icon()) : stored));
        dlgCheckButton(dialog(), kNested, iconGetInfo(kCourse, sel::kKeywordsWithinNestedIcons));

        // Has to follow the choice of type, which it reads from the dialog, and come before the
        // icon is selected in the list it fills.
        showIcons();
        dlgListSelectData(dialog(), kIcons, icon().bits());
        edit(icon());
        return true;
    }

    bool onValidate(const DlgCommand& command) override { return command.item != kOkItem || store(); }

    void onCommand(const DlgCommand& command) override {
        // OK and Cancel go to the base class alone; everything below deals with the dialog's own
        // items.
        if (command.item == kOkItem || command.item == kCancelItem) return DlgHandler::onCommand(command);
        const bool isField = command.item == kOwn || command.item == kTyped || command.item == kOthers ||
                             command.item == kIcons;
        if (isField && (command.kind == DlgCommandKind::GotFocus || command.kind == DlgCommandKind::Changed))
            field_ = command.item;

        if (command.changed(kOwn)) showSelectedKeyword();
        if (command.clicked(kAdd) || command.clicked(kModify)) addTyped(command.item == kModify);
        if (command.clicked(kRemove)) remove();
        if (command.clicked(kCopy) || command.doubleClicked(kOthers)) copy();
        if (command.clicked(kSelectAll)) dlgListSelectAll(dialog(), field_);
        if (command.changed(kType)) showIcons();
        if (command.changed(kIcons) || command.clicked(kNested)) showOtherKeywords();
        // Unsaved keywords are stored before the subject changes, and when that fails the old
        // subject stays with its edits. Asking for the icon already being edited does nothing, so
        // its unsaved keywords are not loaded over.
        if (command.clicked(kEditOther) && otherIcon() != icon() && store()) edit(otherIcon());
        // Run after each of these commands, since a change of selection, text or field can alter
        // several buttons at once.
        enableButtons();
    }

    void onClosing(int item) override {
        // The two settings are remembered only with OK.
        if (item != kOkItem) return;
        iconSetInfo(kCourse, sel::kKeywordsTypeFilter, typeFilter());
        iconSetInfo(kCourse, sel::kKeywordsWithinNestedIcons, dlgIsButtonChecked(dialog(), kNested));
    }

    void onDrawItem(const DlgDrawing& drawing) override {
        // The label is cleared first because drawIconRow draws nothing for an icon that does not
        // exist, which would leave the former subject visible.
        clearDrawnLabel(drawing);
        drawIconRow(drawing.dc, drawing.rect, icon());
    }

    // The icon that is being edited.

    void edit(IconId subject) {
        // The dialog's user value carries the subject, so this comes before the redrawing and
        // button updates below, which ask icon() for it.
        setUserValue(subject.bits());
        keywords_ = subject ? iconGetKeywords(subject) : Keywords();
        dirty_ = false;
        show(kOwn, keywords_);
        dlgListSetSel(dialog(), kOwn, 1, true);
        dlgInvalidateItem(dialog(), kSubject);
        focusTyped();
        enableButtons();
    }

    // Without changes there is nothing to write, and that counts as success. An empty list deletes
    // the icon's keyword record instead of storing an empty one. The dirty mark is left set;
    // edit() clears it when the next subject is loaded.
    bool store() {
        if (!dirty_) return true;
        if (failed(keywords_.empty() ? iconAuxDelete(icon(), IconAux::Keywords)
                                     : iconSetKeywords(icon(), keywords_))) {
            alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
            return false;
        }
        iconChanged(icon());
        return true;
    }

    // Shared by Add and Modify. The selected keyword goes before the new one is added, otherwise
    // addOnce would refuse a mere change of case, such as "red" to "Red". The new word goes to the
    // end of keywords_: with red and blue, changing red to green gives blue, green.
    void addTyped(bool inPlaceOfSelected) {
        if (inPlaceOfSelected) dropSelected();
        addOnce(keywords_, firstWord(dlgGetItemText(dialog(), kTyped)));
        showChange();
        focusTyped();
    }

    void remove() {
        dropSelected();
        showChange();
        // Rebuilding the list lost the selection, so the first keyword is selected and its text
        // offered for editing.
        dlgListSetSel(dialog(), kOwn, 1, true);
        dlgSetItemText(dialog(), kTyped, dlgListText(dialog(), kOwn, 1));
    }

    void copy() {
        if (!icon()) return;
        // Goes through addOnce, so a keyword the subject already has is not doubled, whatever its
        // case.
        for (const int position : dlgListSelection(dialog(), kOthers))
            addOnce(keywords_, dlgListText(dialog(), kOthers, position));
        showChange();
    }

    // Removes by text and not by position, so keywords_ and the list box need not be in the same
    // order. The box is left alone during the loop, which keeps the remaining positions valid; the
    // callers rebuild it afterwards through showChange.
    void dropSelected() {
        for (const int position : dlgListSelection(dialog(), kOwn))
            std::erase(keywords_, dlgListText(dialog(), kOwn, position));
    }

    // Has to follow each edit of keywords_: without the mark store() would skip the writing, and
    // without the refill the box would show the old words.
    void showChange() {
        dirty_ = true;
        show(kOwn, keywords_);
    }

    void showSelectedKeyword() {
        // Positions count from 1, so 0 means that no keyword is selected and the typed text stays.
        if (const int position = dlgListCurSel(dialog(), kOwn))
            dlgSetItemText(dialog(), kTyped, dlgListText(dialog(), kOwn, position));
        field_ = kOwn;
    }

    void focusTyped() {
        field_ = kTyped;
        dlgSetFocusItem(dialog(), kTyped);
        dlgSelectText(dialog(), kTyped);
    }

    // The other icons.

    IconType typeFilter() const { return IconType(dlgListSelectedData(dialog(), kType)); }
    IconId otherIcon() const { return IconId(uint32_t(dlgListSelectedData(dialog(), kIcons))); }

    void showIcons() {
        dlgListReset(dialog(), kIcons);
        // The keywords at the right belong to a selection in the list being rebuilt, so they go
        // with it.
        dlgListReset(dialog(), kOthers);
        for (const IconId other : iconDescendants(root_)) {
            if (typeFilter() != IconType::Free && iconType(other) != typeFilter()) continue;
            const std::string title = titleGet(other);
            // A blank title would give a row that cannot be seen, so a marker stands in for it.
            dlgListAdd(dialog(), kIcons, strTrim(title).empty() ? "- ?? -" : title, other.bits());
        }
    }

    // Merges the keywords of the selected icon, or of its whole subtree when the nested box is
    // checked, with repeats left out. For the subject itself it takes keywords_, so that edits not
    // yet stored show up too.
    void showOtherKeywords() {
        Keywords found;
        const bool nested = dlgIsButtonChecked(dialog(), kNested);
        for (const IconId other : nested ? iconSubtree(otherIcon()) : std::vector{otherIcon()}) {
            for (const std::string& word : other == icon() ? keywords_ : iconGetKeywords(other))
                addOnce(found, word);
        }
        show(kOthers, found);
    }

    void show(int list, const Keywords& keywords) {
        dlgListReset(dialog(), list);
        for (const std::string& word : keywords) dlgListAdd(dialog(), list, word);
    }

    // Add needs a word in the edit, an icon, and the left side as the place of work. Modify also
    // needs exactly one selected keyword, as it would not be clear which of several to replace.
    void enableButtons() {
        const bool atLeft = field_ == kOwn || field_ == kTyped;
        const int selected = dlgListSelCount(dialog(), kOwn);
        // An edit of blanks and tabs alone has no word to add, nor one that could take a keyword's place.
        const bool canAdd = atLeft && icon() && !firstWord(dlgGetItemText(dialog(), kTyped)).empty();
        dlgEnableItem(dialog(), kAdd, canAdd);
        dlgEnableItem(dialog(), kModify, canAdd && selected == 1);
        dlgEnableItem(dialog(), kRemove, atLeft && selected > 0);
        dlgEnableItem(dialog(), kSelectAll, field_ == kOwn || field_ == kOthers);
        dlgEnableItem(dialog(), kCopy, icon() && dlgListSelCount(dialog(), kOthers) > 0);
        dlgEnableItem(dialog(), kEditOther, bool(otherIcon()));
        dlgEnableItem(dialog(), kNested, iconHasChildLists(otherIcon()) || iconIsMapLike(otherIcon()));
        // Enter follows what the author is doing: with a word typed it means Modify when one
        // keyword is selected and Add otherwise; with no word to add it means OK.
        const int forEnter = selected == 1 ? kModify : kAdd;
        setDefaultDialogButton(dialog(), canAdd ? forEnter : kOkItem);
    }

    // Where the list of other icons starts: the library the dialog was opened from, or else the
    // course.
    IconId root_;
    Keywords keywords_;
    // Set by showChange, cleared by edit; store() writes only while it is set.
    bool dirty_ = false;
    int field_ = kTyped;  ///< Where the author worked last; pressing a button does not change it.
};

}  // namespace

void keywordsDialogRegister() { dlgSetHandler<KeywordsDialog>(DialogId::Keywords); }

}  // namespace loom
