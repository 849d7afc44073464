// Define Styles. A change goes into the file's table at once; the texts follow when the dialog closes.

#include "core/alerts/alerts.h"
#include "core/text/strings.h"
#include "dialogs/text/style_controls.h"
#include "dialogs/text/style_dialogs.h"
#include "dialogs/text/style_editing.h"
#include "displayedit/typing/named_styles.h"
#include "engine/navigation/nav_record.h"
#include "platform/base/scope.h"
#include "platform/controls/dialog.h"
#include "text/styles/style_upkeep.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

enum Item { kAddItem = 3, kRemoveItem, kModifyItem, kReferencesItem, kStylesItem, kNameItem };
/// How long Modify shows that another command applied the changes.
constexpr int kModifyPressMs = 100;
constexpr WindowType kNavigateDialog = windowTypeOf(DialogId::NavigateProperties);

// Edits one style at a time, the one in `style_`. `show` moves the dialog to a style, `apply`
// confirms the pending changes to it, and `changedAny_` gathers whether the texts have to be
// brought up to date at the end.
class DefineStylesDialog : public DlgHandler {
    FileIndex file() const { return icon().file(); }
    // Made anew for each use, so it works on whatever style is current.
    StyleControls controls() const { return {dialog(), style_}; }

    bool onFill() override {
        controls().fill();
        dlgLimitText(dialog(), kNameItem, kStyleNameSize - 1);
        show(defaultTextStyle(file()));
        return true;
    }

    // Pending changes are applied before OK, Modify or Add goes ahead, and a refused name holds
    // the command back. Modify has no branch in `onCommand`, because its work is done here.
    bool onValidate(const DlgCommand& command) override {
        return (command.item != kOkItem && command.item != kModifyItem && command.item != kAddItem) ||
               apply(command.item == kModifyItem);
    }

    void onCommand(const DlgCommand& command) override {
        // While `show` fills the controls, their change notices must not count as the author's
        // edits or switch the style again.
        if (showing_ || !style_) return;
        if (command.item == kOkItem || command.item == kCancelItem) return DlgHandler::onCommand(command);
        if (command.changed(kStylesItem)) return switchStyle();
        if (command.changed(kNameItem)) return setDirty(true);
        if (command.clicked(kAddItem)) return add();
        if (command.clicked(kRemoveItem)) return remove();
        if (command.clicked(kReferencesItem)) return styleReferencesDialog(style_, dialog());
        if (command.clicked(StyleControls::kDestinationItem)) return editDestination();
        // The dialog's own items end at `kNameItem`, which is 8; what lies above belongs to the
        // style controls.
        if (command.item <= kNameItem) return;
        if (controls().react(command) || command.clicked(StyleControls::kNavigateItem)) setDirty(true);
    }

    /// A Navigate icon that the author has left without a destination is of no use.
    void onActivate(bool active) override {
        const IconId link = txtStyleLink(style_);
        // While the Navigate dialog is still open the destination may yet be chosen, so the link
        // is judged only after it has closed.
        if (!active || !link || wndFindByType(kNavigateDialog)) return;
        if (navHasNoTarget(link)) {
            txtStyleDropLink(style_);
            dlgCheckButton(dialog(), StyleControls::kNavigateItem, false);
        }
        controls().show();
    }

    void onDrawItem(const DlgDrawing& drawing) override { controls().draw(drawing); }

    void onClosing(int) override {
        // Runs however the dialog ends. Pending style changes are announced even then, but a name
        // still in the field is not taken, since only `apply` renames.
        if (dirty_) keepChanges();
        if (!changedAny_) return;
        txtStyleRedefineAll(true);
        tbNotifyStyles();
    }

    // Rebuilds the list each time, since styles may have been added, removed or renamed. `style_`
    // is set before `controls()` is used, which reads it.
    void show(TextStyleId style) {
        const ScopedValue showing(showing_, true);
        style_ = style;
        dlgListReset(dialog(), kStylesItem);
        for (const TextStyleId listed : txtStylesToDefine(file()))
            dlgListAdd(dialog(), kStylesItem, txtStyleListName(listed), listed.number());
        dlgListSelectData(dialog(), kStylesItem, style.number());

        const bool used = txtStyleReferenceCount(style) > 0;
        dlgSetItemText(dialog(), kNameItem, txtStyleListName(style));
        dlgSetItemReadOnly(dialog(), kNameItem, txtStyleIsDefault(style));
        dlgEnableItem(dialog(), kReferencesItem, used);
        // A style that texts refer to, or the default one, cannot be removed, so the list is not
        // left empty by removing.
        dlgEnableItem(dialog(), kRemoveItem, !used && !txtStyleIsDefault(style));
        dlgCheckButton(dialog(), StyleControls::kNavigateItem, bool(txtStyleLink(style)));
        controls().show();
        setDirty(false);
    }

    void setDirty(bool dirty) {
        dirty_ = dirty;
        dlgEnableItem(dialog(), kModifyItem, dirty);
        // Enter applies pending changes first and closes the dialog only when there are none.
        setDefaultDialogButton(dialog(), dirty ? kModifyItem : kOkItem);
    }

    /// False when the name is refused.
    bool apply(bool byModify = false) {
        if (!dirty_) return true;
        // The name comes first, so that a refusal leaves the changes pending and the author in the
        // name field.
        if (!txtStyleRename(style_, strTrim(dlgGetItemText(dialog(), kNameItem)))) {
            selectName();
            return false;
        }
        if (!byModify) dlgShowButtonPressed(dialog(), kModifyItem, kModifyPressMs);
        keepChanges();
        show(style_);
        return true;
    }

    void keepChanges() {
        // Unchecking the Navigate box only marks the style as changed; its link is dropped here.
        if (!dlgIsButtonChecked(dialog(), StyleControls::kNavigateItem)) txtStyleDropLink(style_);
        txtStyleAnnounceChange(style_);
        changedAny_ = true;
    }

    void switchStyle() {
        // Read before `apply`, which ends by showing the old style and so moves the list's
        // selection back to it.
        const TextStyleId chosen(file(), uint16_t(dlgListSelectedData(dialog(), kStylesItem)));
        if (chosen && apply()) return show(chosen);
        // After a refused name the list returns to the style that is still being edited.
        dlgListSelectData(dialog(), kStylesItem, style_.number());
    }

    void add() {
        // `onValidate` has already applied pending changes, so the new style starts from the
        // current one as applied.
        const TextStyleId added = txtStyleAddLike(style_);
        if (!added) return;
        changedAny_ = true;
        show(added);
        selectName();
    }

    void remove() {
        const size_t position = size_t(dlgListCurSel(dialog(), kStylesItem));
        txtStyleRemove(style_);
        changedAny_ = true;
        const std::vector<TextStyleId> left = txtStylesToDefine(file());
        // Positions count from 1. Removing the 2nd of 5 shows `left[1]`, the style that followed
        // it; removing the 5th gives min(5, 4) - 1 = 3, the new last one.
        show(left[std::min(position, left.size()) - 1]);
    }

    void editDestination() {
        // The Navigate dialog works on an existing icon, so one is made first. If it is left
        // without a destination, `onActivate` drops it again.
        const IconId link = txtStyleEnsureLink(style_);
        if (!link) {
            alertShow(Alert::CannotAddIcon);
            return;
        }
        setDirty(true);
        windOpen(kNavigateDialog, link.bits());
    }

    void selectName() {
        dlgSetFocusItem(dialog(), kNameItem);
        dlgSelectText(dialog(), kNameItem);
    }

    TextStyleId style_;
    bool dirty_ = false;  ///< The style has changes that have not been applied.
    // Also set by adding and removing, which leave nothing pending; without it `onClosing` skips
    // the update of the texts.
    bool changedAny_ = false;
    bool showing_ = false;
};

}  // namespace

void defineStylesRegister() { dlgSetHandler<DefineStylesDialog>(DialogId::DefineStyles); }

}  // namespace loom
