/*
 * Drives a window with a category list and an entry list, whose contents derived classes supply
 * through virtuals. Commands and events lead to select(), refresh(), paste() or showReferrer(),
 * and a new choice is put in choice_ before refresh() rebuilds what depends on it. refresh() fills
 * categories, then entries, then the details, because each step may correct the choice that the
 * next one reads. An edited field is stored before the choice moves on, as storing applies to the
 * current entry. While lists are filled or a field is stored, busy_ makes commands and further
 * refreshes return at once.
 */
#include "dialogs/reference/reference_window.h"

#include <set>
#include <utility>

#include "engine/presentation/host.h"
#include "mapwin/map/icon_navigation.h"
#include "platform/base/scope.h"
#include "platform/controls/dialog.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "storage/clipboard/clipboard_access.h"
#include "storage/document/course.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/open_files.h"
#include "storage/references/back_references.h"
#include "toolkit/commands/commands.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialog_placement.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

bool isAltHeld() { return keyModifiers().has(KeyModifier::Alt); }

bool isReferenceWindow(Window window) { return bool(dlgHandlerAs<ReferenceWindow>(window)); }

/// The icon whose calculation, expression or text the window edits.
IconId iconEditedIn(Window target) {
    // A framework dialog carries its icon as the window's id; for another target the presentation
    // has to be asked.
    return dlgIsFrameworkWindow(target) ? IconId(wndIdOf(target)) : presentationHooks().editedIcon();
}

}  // namespace

bool ReferenceWindow::onFill() {
    // Measured before the placement is applied, which may change the size: onResize() counts all
    // growth from this one.
    laidOutSize_ = clientRect(dialog()).size();
    refresh();
    dlgApplyPlacement(dialog());
    dlgSetFocusItem(dialog(), kEntriesItem);
    return true;
}

void ReferenceWindow::onCommand(const DlgCommand& command) {
    if (busy_) return;
    if (isEditControl(dlgItem(dialog(), command.item))) {
        // Typing merely marks the field; it is stored when the focus leaves. A field that was
        // visited but not changed stays unmarked, so leaving it stores nothing.
        if (command.kind == DlgCommandKind::Changed) editedField_ = command.item;
        if (command.kind == DlgCommandKind::LostFocus) storeEditedField();
    } else if (command.changed(kCategoryItem)) {
        // The entry is left at 0, so a newly chosen category starts without a selection.
        select({int(dlgListSelectedData(dialog(), kCategoryItem))});
    } else if (command.changed(kEntriesItem)) {
        select({category(), dlgListSelectedData(dialog(), kEntriesItem)});
    } else if (command.clicked(kPasteItem) || command.doubleClicked(kEntriesItem)) {
        paste();
    } else if (command.changed(kReferrersItem)) {
        // Position 0 means that no referrer is selected. Nothing else depends on this list's
        // selection, so no refresh is needed.
        dlgEnableItem(dialog(), kShowIconItem, dlgListCurSel(dialog(), kReferrersItem) != 0);
    } else if (command.clicked(kShowIconItem) || command.doubleClicked(kReferrersItem)) {
        showReferrer();
    } else {
        DlgHandler::onCommand(command);
    }
}

/// Each edge is placed for the whole change since the window was laid out, so that many small steps of a drag
/// add up to what one step would do.
void ReferenceWindow::onResize(Size client, bool) {
    if (laidOutSize_.empty() || sizeFollows().empty()) return;
    const Size grown{client.width - laidOutSize_.width, client.height - laidOutSize_.height};
    // Both totals count from the laid-out size; an item moves by the difference between what each
    // total gives.
    const Size before = std::exchange(grown_, grown);
    // Rounding is done on the totals, not on the step. With 3 sixths and a width growing by 1
    // twice, the edge moves 0 and then 2 * 3 / 6 - 1 * 3 / 6 = 1, as a single step of 2 would move
    // it. Rounding each step alone would give 0 twice.
    const auto moved = [](int sixths, int after, int earlier) {
        return after * sixths / 6 - earlier * sixths / 6;
    };
    for (const SizeFollow& follow : sizeFollows()) {
        Rect rect = dlgGetItemRect(dialog(), follow.item);
        rect.left += moved(follow.left, grown.width, before.width);
        rect.top += moved(follow.top, grown.height, before.height);
        rect.right += moved(follow.right, grown.width, before.width);
        rect.bottom += moved(follow.bottom, grown.height, before.height);
        dlgMoveItem(dialog(), follow.item, rect);
    }
    invalidateWindow(dialog());
}

void ReferenceWindow::onSizeLimits(SizeLimits& limits) {
    if (!sizeFollows().empty()) limits.minimumSize = naturalDialogSize(dialog());
}

void ReferenceWindow::onCloseBox() {
    // When storeField() refuses the text, the window stays open with what was typed.
    if (storeEditedField()) dlgCloseModeless(dialog(), kOkItem);
}

void ReferenceWindow::onClosing(int) { dlgRememberPlacement(dialog()); }

void ReferenceWindow::onActivate(bool active) {
    // A refresh would store a half-typed field, so it waits while one is being edited.
    if (active && editedField_ == 0) refresh();
}

int ReferenceWindow::onEvent(const DlgEvent& event) {
    using enum DlgEventCode;
    const bool news = event.code == IconTitleChanged || event.code == MapSelectionChanged ||
                      event.code == CommandRan || event.code == DialogOpenedOrClosed;
    // A hidden window skips the news; onActivate() brings it up to date later.
    if (news && editedField_ == 0 && isWindowVisible(dialog())) refresh();
    return 0;
}

void ReferenceWindow::refresh() {
    if (busy_ || !isCourseOpen()) return;
    // Has to come before busy_ is set, since storeEditedField() does nothing while busy.
    storeEditedField();
    const ScopedValue busy(busy_, true);
    fillCategories();
    fillEntries();
    showSelection();
}

void ReferenceWindow::Choice::forgetLibrary(LibraryIndex library, int allCategory) {
    // A library whose raw index is 3 has category 103. Assigning the whole choice also clears the
    // entry, which belonged to that library.
    if (library != LibraryIndex::None && category == kFirstLibraryCategory + raw(library))
        *this = {allCategory};
}

void ReferenceWindow::select(Choice choice) {
    // Stored while choice_ still names the entry that the text belongs to. If busy, the store is
    // skipped and refresh() returns at once, so the mark is cleared here to keep the text from
    // reaching the new entry.
    storeEditedField();
    editedField_ = 0;
    choice_ = choice;
    refresh();
}

// True also when there is nothing to store or a store is already running, so callers may go on.
// Text typed without a selected entry is dropped.
bool ReferenceWindow::storeEditedField() {
    if (busy_ || editedField_ == 0) return true;
    const ScopedValue busy(busy_, true);
    const int field = editedField_;
    const bool stored = entry() == 0 || storeField(field);
    // Cleared after a refusal too: the field is not stored again until the author changes it once
    // more.
    editedField_ = 0;
    return stored;
}

ReferenceWindow::Entries ReferenceWindow::changingCategories() {
    Entries files = {{courseDisplayTitle(), kCourseCategory}};
    for (const LibraryIndex library : fileEntries()) {
        // The course already has its category, and an index without an open file gets none.
        if (fileKey(library) != FileIndex::None && fileKey(library) != kCourseFile)
            files.push_back({fileDisplayName(library), kFirstLibraryCategory + raw(library)});
    }
    return files;
}

FileIndex ReferenceWindow::file() const {
    // Undoes the numbering of changingCategories(): category 103 gives library index 3.
    return isLibraryCategory() ? fileKey(LibraryIndex(category() - kFirstLibraryCategory)) : kCourseFile;
}

void ReferenceWindow::fillCategories() {
    // Only the entries added last time are deleted, found by their data, so the categories of the
    // layout stay. An unchanged list is left alone.
    if (const Entries categories = changingCategories(); categories != listedCategories_) {
        for (const Entry& old : listedCategories_) dlgListDeleteData(dialog(), kCategoryItem, old.data);
        for (const Entry& added : categories) dlgListAdd(dialog(), kCategoryItem, added.name, added.data);
        listedCategories_ = categories;
    }
    // Its library has been closed.
    if (!dlgListFindData(dialog(), kCategoryItem, category())) choice_ = {allCategory_};
    dlgListSelectData(dialog(), kCategoryItem, category());
}

void ReferenceWindow::fillEntries() {
    // entries() depends on the category, which fillCategories() has settled by now. The list is
    // rebuilt only when names or data differ.
    if (Entries wanted = entries(); wanted != listedEntries_) {
        dlgSetRedraw(dialog(), kEntriesItem, false);
        dlgListReset(dialog(), kEntriesItem);
        for (const Entry& added : wanted) dlgListAdd(dialog(), kEntriesItem, added.name, added.data);
        dlgSetRedraw(dialog(), kEntriesItem, true);
        listedEntries_ = std::move(wanted);
    }
    // The entry is found again by its data, as its position may have changed. Position 0 means
    // that it is gone, and the selection is dropped.
    const int position = dlgListFindData(dialog(), kEntriesItem, entry());
    if (position == 0) choice_.entry = 0;
    if (position != dlgListCurSel(dialog(), kEntriesItem)) dlgListSetCurSel(dialog(), kEntriesItem, position);
}

void ReferenceWindow::showSelection() {
    // A set, so that an icon that refers to the entry in several ways is listed once.
    std::set<IconId> referrers;
    for (const IconReference& reference : entry() ? referencesOfEntry() : std::vector<IconReference>()) {
        for (const IconId referrer : bkrefReferrers(reference)) referrers.insert(referrer);
    }
    // Read before the reset, so that the same referrer can be selected again. If it no longer
    // refers to the entry, Show Icon is disabled.
    const ListData chosen = dlgListSelectedData(dialog(), kReferrersItem);
    dlgListReset(dialog(), kReferrersItem);
    for (const IconId referrer : referrers)
        dlgListAdd(dialog(), kReferrersItem, titleGetOrDefault(referrer), referrer.bits());
    dlgEnableItem(dialog(), kShowIconItem, dlgListSelectData(dialog(), kReferrersItem, chosen) != 0);
    showEntry();
    enablePaste();
}

bool ReferenceWindow::hasReferrers() const { return dlgListCount(dialog(), kReferrersItem) > 0; }

void ReferenceWindow::showField(int item, std::string_view text, bool editable) {
    // Text that already matches is not written again, so a refresh does not disturb the field.
    if (dlgGetItemText(dialog(), item) != text) dlgSetItemText(dialog(), item, text);
    dlgSetItemReadOnly(dialog(), item, !editable);
    dlgEnableItem(dialog(), item, entry() != 0);
}

void ReferenceWindow::showOwnCategory(int own, int item) {
    // Position 0 stands for a specific category as well as for one that is not listed; both leave
    // the item empty.
    const int position = category() == allCategory_ ? dlgListFindData(dialog(), kCategoryItem, own) : 0;
    dlgSetItemText(dialog(), item, position && entry() ? dlgListText(dialog(), kCategoryItem, position) : "");
}

void ReferenceWindow::selectNeighbour() {
    const int position = dlgListCurSel(dialog(), kEntriesItem);
    // Positions count from 1: among 5 entries, 2 leads to 3 and 5 leads back to 4.
    const int next = position < dlgListCount(dialog(), kEntriesItem) ? position + 1 : position - 1;
    select({category(), dlgListData(dialog(), kEntriesItem, next)});
}

void ReferenceWindow::showReferrer() {
    const IconId referrer(uint32_t(dlgListSelectedData(dialog(), kReferrersItem)));
    // The jump is given up when the presentation cannot end its display editing.
    if (!iconIsValid(referrer) || !presentationHooks().endDisplayEditing()) return;
    if (isAltHeld()) dlgCloseModeless(dialog(), kOkItem);
    mapGoToIcon(referrer);
}

Window ReferenceWindow::pasteTarget() const {
    // Takes the nearest visible window below, passing over other reference windows. If that one
    // takes no text, the search does not go deeper and the result is a null window.
    Window below = siblingBelow(dialog());
    while (below && (isReferenceWindow(below) || !isWindowVisible(below))) below = siblingBelow(below);
    const bool takesText = wndTypeOf(below) == WindowType::Presentation
                               ? bool(wndFindByType(WindowType::Toolbox))
                               : dlgIsFrameworkWindow(below) && dlgTakesPastedText(below);
    return takesText ? below : Window();
}

void ReferenceWindow::enablePaste() {
    // Asked without an icon, as this only finds out whether the entry has anything to paste.
    dlgEnableItem(dialog(), kPasteItem, entry() && pasteTarget() && !textToPaste({}).empty());
}

void ReferenceWindow::paste() {
    const Window target = pasteTarget();
    const std::string text = entry() && target ? textToPaste(iconEditedIn(target)) : "";
    if (text.empty()) return;
    const bool intoDialog = dlgIsFrameworkWindow(target);
    // Display text needs braces around an expression, so x is pasted into a presentation as {x}; a
    // dialog gets it bare.
    clipboardPutText(wndMainWindow(), intoDialog ? text : '{' + text + '}');
    // Target and text were fetched before the window may close; the steps after this use only
    // local values.
    if (isAltHeld()) dlgCloseModeless(dialog(), kOkItem);
    if (intoDialog) return dlgEditCommand(target, EditAction::Paste);
    // The Paste command names no target, so the presentation has to be in front before it runs.
    wndBringToFront(target);
    cmdExecute(Command::Paste);
}

}  // namespace loom
