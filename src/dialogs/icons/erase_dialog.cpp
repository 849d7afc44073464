// The author picks what an Erase icon erases by clicking it in the presentation window. Picked objects are
// only taken off the screen there, so that they can be put back.

#include "dialogs/icons/erase_dialog.h"

#include <algorithm>

#include "core/text/format.h"
#include "core/text/string_table.h"
#include "dialogs/icon_row.h"
#include "dialogs/pickers/transition_dialog.h"
#include "dialogs/properties/property_frame.h"
#include "engine/erasing/erase_options.h"
#include "engine/executors/display_icon.h"
#include "engine/menubar/menu_bar.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/screen_update.h"
#include "engine/responses/pull_down_menus.h"
#include "engine/transitions/transition_settings.h"
#include "mapwin/map/icon_picture.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/printing/printing.h"

namespace loom {
namespace {

// kErase and kPreserve must stay neighbours in this order, as dlgCheckRadio takes them as the
// first and last button of a group.
enum Item {
    kPreview = 17,
    kErase = 21,
    kPreserve,
    kList,
    kRemove,
    kTransitionName = 29,
    kChooseTransition,
    kPreventCrossFade
};

using Objects = std::vector<IconObjectRef>;

// The property on the icon is the only copy of the list. The methods below read it again each
// time, so there is no second list to keep in step.
Objects listedObjects(IconId eraseIcon) { return iconPropGetObjects(eraseIcon, PropertyTag::EraseList); }
// False for both Listed and All; only AllButListed turns the meaning of the list round.
bool preserves(IconId eraseIcon) {
    return iconGetInfo(eraseIcon, sel::kEraseScope) == EraseScope::AllButListed;
}
bool isMenu(IconObjectRef listed) { return ObjectNumber(listed.object) == ObjectNumber::Menu; }

// Menus are not looked up as display objects but leave through the menu bar. An object that is not
// found is passed over without a message, as the list may name things the run has not shown.
void takeOffScreen(IconObjectRef listed) {
    if (isMenu(listed)) return exMenuRemoveIcon(listed.icon);
    if (DisplayObject* object = exFindObject(listed)) exObjectRestore(*object);
}

// Undoes takeOffScreen. Entries whose icon no longer exists are skipped. A display object is only
// marked as pending here, so the caller has to update or redraw the screen before it can be seen.
void putBack(IconObjectRef listed) {
    if (!iconIsValid(listed.icon)) return;
    if (isMenu(listed)) return exMenuAddIcon(listed.icon);
    if (DisplayObject* object = exFindObject(listed)) exObjectSetPending(*object);
}

// Takes the owners of menus and makes list entries of them, so that putBack can do the work; one
// redraw at the end serves them all.
void putBackAll(const std::vector<IconId>& menuOwners) {
    for (const IconId owner : menuOwners) putBack({owner, raw(ObjectNumber::Menu)});
    exRedrawAll();
}

/// Also shows a display that the run has not reached, or has erased.
void showForPreview(IconObjectRef listed) {
    putBack(listed);
    const bool isDisplay = iconIsValid(listed.icon) && ObjectNumber(listed.object) == ObjectNumber::Content;
    // Looked up after putBack, so an object that was merely off the screen is not displayed a
    // second time. Only the content of an icon can be run again this way; a button or field that
    // is not there stays away.
    if (isDisplay && !exFindObject(listed)) exDisplayIconAgain(listed.icon);
}

// The transition has to be set before the erasing and is played by the screen update. It is
// dropped afterwards so that later updates do not use it.
void throughTransition(IconId eraseIcon, const std::function<void()>& erase) {
    exSetTransition(transIconTransition(eraseIcon), eraseIcon);
    erase();
    exUpdateScreen();
    exDropTransition();
}

// Tells which entries are drawn with the symbol of a response type. Without a value, the row shows
// the icon's own picture.
std::optional<AttachKind> responseTypeShownFor(IconObjectRef listed) {
    switch (ObjectNumber(listed.object)) {
    case ObjectNumber::Button: return AttachKind::Button;
    case ObjectNumber::Menu: return AttachKind::Menu;
    case ObjectNumber::EntryField:
        // Only the field of an interaction icon stands for a text entry response; on another icon
        // it falls through to no type.
        if (iconType(listed.icon) == IconType::Interaction) return AttachKind::TextEntry;
        [[fallthrough]];
    default: return std::nullopt;
    }
}

// The names count up from the first, so kMenuWord is 1760; their order has to match the string
// table.
enum Text {
    kEraseAllText = 1751,
    kEraseOneText,
    kPreserveOneText,
    kEraseSeveralText,
    kPreserveSeveralText,
    kListedText,
    kDisplayWord,
    kButtonWord,
    kEntryFieldWord,
    kMenuWord,
};

// Anything that is not a button, field or menu is called a display.
std::string objectWord(IconObjectRef listed) {
    switch (ObjectNumber(listed.object)) {
    case ObjectNumber::Button: return strLoadText(kButtonWord);
    case ObjectNumber::EntryField: return strLoadText(kEntryFieldWord);
    case ObjectNumber::Menu: return strLoadText(kMenuWord);
    default: return strLoadText(kDisplayWord);
    }
}

// An entry can outlive its icon, in which case the title is empty.
std::string listedTitle(IconObjectRef listed) {
    return iconIsValid(listed.icon) ? titleGetOrDefault(listed.icon) : "";
}

// Each pick changes the stored list at once and the presentation with it. The menu bar is recorded
// on opening so that Cancel or a change of scope can bring it back, and objects taken off are
// erased for good only on OK.
class EraseDialog : public IconPropertyDialog {
public:
    EraseDialog()
        : IconPropertyDialog({item::title(), item::check(kPreventCrossFade, sel::kPreventCrossFade)}) {}

    /// What is erased: everything, one object in a line, or several in a list.
    void printOwnLines(IconId eraseIcon) const override {
        // This scope does not use the list, so the list is not consulted.
        if (iconGetInfo(eraseIcon, sel::kEraseScope) == EraseScope::All)
            return printTextLine(strLoadText(kEraseAllText), 1);
        const Objects listed = listedObjects(eraseIcon);
        const bool preserving = preserves(eraseIcon);
        if (listed.size() == 1) {
            const std::string line = fmtPrintf(strLoadText(preserving ? kPreserveOneText : kEraseOneText),
                                               objectWord(listed.front()), listedTitle(listed.front()));
            return printTextLine(line, 1);
        }
        // An empty list prints nothing, not even the heading.
        if (listed.empty()) return;
        printTextLine(strLoadText(preserving ? kPreserveSeveralText : kEraseSeveralText), 1);
        for (const IconObjectRef each : listed)
            printTextLine(fmtPrintf(strLoadText(kListedText), objectWord(each), listedTitle(each)), 2);
    }

private:
    bool onFill() override {
        setWindowIcon(dialog(), "glyphs/erase");
        if (!IconPropertyDialog::onFill()) return false;
        // Recorded before any menu can be picked, as this is the state that dlgEraseRestoreMenus
        // returns to.
        menusBefore_ = exMenuIcons();
        // The function holds this dialog's address, so onRelease has to take it out again.
        smenuSetTitlePicker([this](int title) { dlgEraseMenuPicked(title); });
        dlgCheckRadio(dialog(), kErase, kPreserve, preserves(icon()) ? kPreserve : kErase);
        dlgEraseFillList();
        showTransition();
        return true;
    }

    void onActivate(bool active) override {
        // The transition may have been changed in its own dialog meanwhile, so its name is read
        // again when this one becomes active.
        if (active) showTransition();
    }

    void onChanged(const DlgCommand& command) override {
        if (command.clicked(kPreview)) dlgErasePreview(icon());
        if (command.clicked(kErase) || command.clicked(kPreserve)) changeScope(command.item);
        if (command.changed(kList)) enableRemove();
        if (command.clicked(kRemove)) dlgEraseRemoveSelected();
        if (command.clicked(kChooseTransition)) transitionDialogOpen(icon());
    }

    void onCancel() override {
        dlgEraseRestoreMenus();
        IconPropertyDialog::onCancel();
    }

    void onClosing(int item) override {
        // Comes before the base class closes, while the icon's list can still be matched with what
        // is on the screen.
        if (item == kOkItem) eraseWhatIsOffScreen();
        exDropTransition();
        IconPropertyDialog::onClosing(item);
    }

    void onRelease() override { smenuSetTitlePicker({}); }

    int onMeasureItem(int) override { return kIconRowHeight; }

    void onDrawItem(const DlgDrawing& row) override {
        if (row.item != kList) return IconPropertyDialog::onDrawItem(row);
        clearListRow(row);
        const Objects listed = listedObjects(icon());
        // Positions count from 1 and the list is read afresh, so a row beyond its end is left
        // cleared.
        if (row.position < 1 || row.position > std::ssize(listed)) return;
        const IconObjectRef entry = listed[row.position - 1];
        const std::optional<AttachKind> type = responseTypeShownFor(entry);
        if (!type) return drawIconRow(row.dc, row.rect, entry.icon);
        // An entry with a response type shows that symbol and the text stored with the row, not
        // the picture of its icon.
        drawGlyphCentered(row.dc, mapResponseSymbol(*type), iconRowPicture(row.rect));
        drawRowText(row.dc, iconRowTitle(row.rect), row.text);
    }

    DlgEditMenuState editMenuState() override {
        // While the author is in an edit field, the Edit menu works on its text. Otherwise Select
        // All and Clear act on the list, Clear having the effect of Remove.
        if (dlgRecordedFocusIsEdit(dialog())) return IconPropertyDialog::editMenuState();
        DlgEditMenuState state;
        state.allow(EditAction::SelectAll, dlgListCount(dialog(), kList) > 0);
        state.allow(EditAction::Clear, dlgListSelCount(dialog(), kList) > 0);
        return state;
    }

    void onEditCommand(EditAction action) override {
        if (dlgRecordedFocusIsEdit(dialog())) return IconPropertyDialog::onEditCommand(action);
        if (action == EditAction::Clear) dlgEraseRemoveSelected();
        if (action == EditAction::SelectAll) dlgListSelectAll(dialog(), kList);
        enableRemove();
    }

    bool worksInPresentation() override { return true; }

    void onStageMouseDown(Point at, bool) override {
        const DisplayObject* object = exObjectAtPoint(at);
        // A click on an empty spot, or on an object without a trailer to name its icon, picks
        // nothing.
        if (const EngineTrailer* trailer = object ? exTrailer(*object) : nullptr)
            dlgEraseAddObject(trailer->ref());
    }

    /// Like any other pick, the menu leaves the bar only when it is to be erased.
    void dlgEraseMenuPicked(int title) {
        // The pick arrives as a title number, which is compared with the icon numbers of the menus
        // now in the bar.
        for (const IconId owner : exMenuIcons()) {
            if (owner.number() == title) dlgEraseAddObject({owner, raw(ObjectNumber::Menu)});
        }
    }

    void dlgEraseAddObject(IconObjectRef picked) {
        // Objects from another file than the erase icon's are not accepted.
        if (picked.icon.file() != icon().file()) return;
        // While the list names what to preserve, a picked object stays on the screen. Otherwise it
        // leaves through the icon's transition, even if it was already listed.
        if (!preserves(icon())) throughTransition(icon(), [&] { takeOffScreen(picked); });
        Objects listed = listedObjects(icon());
        // Keeps each object in the list once.
        if (std::ranges::count(listed, picked) == 0) listed.push_back(picked);
        storeList(listed);
    }

    void dlgEraseRemoveSelected() {
        Objects listed = listedObjects(icon());
        // Cleared so that objects put back do not come in with the transition meant for erasing.
        exClearTransition();
        std::vector<int> lastFirst = dlgListSelection(dialog(), kList);
        // Erasing from the end keeps the other positions valid. With 1 and 3 selected, 3 goes
        // first; had 1 gone first, the third entry would have moved to position 2.
        std::ranges::reverse(lastFirst);
        for (const int position : lastFirst) {
            if (!preserves(icon())) putBack(listed[position - 1]);
            listed.erase(listed.begin() + position - 1);
        }
        // Shows the objects that putBack only marked as pending.
        exUpdateScreen();
        storeList(listed);
    }

    void storeList(const Objects& listed) {
        // The box is filled again only after the list was stored. After a failure both still hold
        // the old list and agree.
        if (!failed(iconPropSetObjects(icon(), PropertyTag::EraseList, listed))) dlgEraseFillList();
    }

    void dlgEraseFillList() {
        dlgListReset(dialog(), kList);
        // An entry whose icon is gone still gets a row, with empty text. Leaving it out would
        // shift the rows against the stored list, on which drawing and removing by position
        // depend.
        for (const IconObjectRef listed : listedObjects(icon()))
            dlgListAdd(dialog(), kList, iconIsValid(listed.icon) ? titleGetOrDefault(listed.icon) : "");
        // The refill has dropped the selection, so Remove has to be brought up to date.
        enableRemove();
    }

    void changeScope(int chosen) {
        dlgCheckRadio(dialog(), kErase, kPreserve, chosen);
        // The buttons know two scopes only, so choosing either one replaces All.
        setSetting(sel::kEraseScope, chosen == kPreserve ? EraseScope::AllButListed : EraseScope::Listed);
        // Picks made under the former scope may have emptied the bar; the preview starts from the
        // menus as they were on opening.
        dlgEraseRestoreMenus();
        dlgErasePreview(icon());
    }

    void dlgEraseRestoreMenus() { putBackAll(menusBefore_); }

    void eraseWhatIsOffScreen() {
        for (const IconObjectRef listed : listedObjects(icon())) {
            DisplayObject* object = exFindObject(listed);
            // Objects still shown, or not found at all, are left as they are.
            if (object && !object->isShown()) object->erase();
        }
    }

    void enableRemove() { dlgEnableItem(dialog(), kRemove, dlgListSelCount(dialog(), kList) > 0); }
    void showTransition() { dlgSetItemText(dialog(), kTransitionName, transIconTransitionName(icon())); }

    // Icons whose menus were in the bar when the dialog was filled.
    std::vector<IconId> menusBefore_;
};

}  // namespace

// Shows what the icon would do, and does nothing without a presentation window.
void dlgErasePreview(IconId eraseIcon) {
    if (!simGetWindow()) return;
    const Objects listed = listedObjects(eraseIcon);
    if (preserves(eraseIcon)) {
        // Erasing all but the listed objects can take menus out of the bar, so the present ones
        // are noted first and put back when the preview is over.
        const std::vector<IconId> menus = exMenuIcons();
        exRedrawAll();
        throughTransition(eraseIcon, [&] { exEraseMatching(listed, false); });
        return putBackAll(menus);
    }
    exClearTransition();
    std::ranges::for_each(listed, showForPreview);
    // Brings the listed objects onto the screen without a transition. Without this update they
    // would not be there yet when the transition below is to take them off.
    exUpdateScreen();
    throughTransition(eraseIcon, [&] { std::ranges::for_each(listed, takeOffScreen); });
}

void eraseDialogRegister() { dlgSetHandler<EraseDialog>(DialogId::EraseProperties); }

}  // namespace loom
