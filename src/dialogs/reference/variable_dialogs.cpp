/*
 * Runs the two modal dialogs that create and rename a user variable. Both share a name field whose
 * checks run on OK: a failed check shows an alert, returns false through the chain of conditions
 * and so keeps the dialog open. After a success the holder's file is marked as modified and the
 * variables window selects the result. A new variable may start from a preset that exists already,
 * which is kept, replaced or deleted according to how the dialog ends.
 */
#include "dialogs/reference/variable_dialogs.h"

#include "core/alerts/alerts.h"
#include "core/text/quoting.h"
#include "core/text/strings.h"
#include "dialogs/reference/value_text.h"
#include "dialogs/reference/variables_window.h"
#include "lang/compiler/name_resolution.h"
#include "lang/variables/user_variables.h"
#include "storage/icons/icon_titles.h"
#include "storage/slots/file_slot.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/variable_name_check.h"
#include "toolkit/windows/windoid.h"

namespace loom {
namespace {

using enum BadVariableNameMessage;

enum Item { kNameItem = 3, kValueItem, kDescriptionItem };
constexpr int kLongestReference = 454;

// Returns false, so that a check can report and fail in one expression, or go on to backToName()
// with "||".
template <typename... Arguments>
bool refuse(BadVariableNameMessage reason, const Arguments&... arguments) {
    alertShow(Alert::BadVariableName, reason, arguments...);
    return false;
}

// The variable given as except may keep its own name; None makes any namesake a conflict.
bool isNameFree(IconId holder, std::string_view name, VariableId except) {
    const VariableId namesake = varLookup(holder, name);
    return namesake == VariableId::None || namesake == except || refuse(ExistingVariable);
}

/// OK is there only for a name, and a refused name is selected.
class VariableNameDialog : public DlgHandler {
public:
    VariableNameDialog(IconId holder, VariableId variable) : holder_(holder), variable_(variable) {}

protected:
    void onPlace() override {}
    void onFilled() override { enableOk(); }

    void onCommand(const DlgCommand& command) override {
        if (command.changed(kNameItem)) enableOk();
        DlgHandler::onCommand(command);
    }

    std::string typedName() const { return std::string(strTrim(dlgGetItemText(dialog(), kNameItem))); }

    bool backToName() {
        dlgSetFocusItem(dialog(), kNameItem);
        dlgSelectText(dialog(), kNameItem);
        return false;
    }

    IconId holder_;
    VariableId variable_;

private:
    void enableOk() { dlgEnableItem(dialog(), kOkItem, dlgItemHasText(dialog(), kNameItem)); }
};

class NewVariableDialog : public VariableNameDialog {
public:
    using VariableNameDialog::VariableNameDialog;

private:
    // A preset is an existing variable of holder_ that the author is now to define properly.
    bool hasPreset() const { return variable_ != VariableId::None; }

    bool onFill() override {
        const std::string name = hasPreset() ? varName(holder_, variable_) : "";
        dlgLimitText(dialog(), kNameItem, kLongestReference);
        // A holder is shown as part of the reference, in the form name@"Title", so the author can
        // edit it to choose another icon.
        dlgSetItemText(dialog(), kNameItem, holder_ ? name + '@' + strQuote(titleGet(holder_)) : name);
        return true;
    }

    void onFilled() override {
        VariableNameDialog::onFilled();
        dlgSetFocusItem(dialog(), kNameItem);
        // Without a preset the field starts with an empty name. The caret goes to the front, so
        // that the name is typed before the "@".
        if (!hasPreset()) dlgSelectText(dialog(), kNameItem, {});
    }

    /// The name's length is looked at before the icon that it names, and its characters after.
    bool onValidate(const DlgCommand&) override {
        const QualifiedName typed = exprSplitAtReference(typedName());
        std::string name(strTrim(typed.name));
        if (name.size() > kMaxScriptName) return refuse(TooLong, int(kMaxScriptName)) || backToName();
        if (name.empty()) return refuse(BadCharacters) || backToName();
        const std::optional<IconId> holder = holderNamedIn(typed);
        // The preset is excepted only in its own holder. Under another icon, a variable of that
        // name is a real conflict.
        if (!holder || !varNameCheck(std::nullopt, name) ||
            !isNameFree(*holder, name, *holder == holder_ ? variable_ : VariableId::None))
            return backToName();
        // Read last, because the holder is the context in which the value is evaluated. A bad
        // value is selected in its own field, so the focus does not go back to the name.
        const std::optional<Value> value = dlgGetItemValue(dialog(), kValueItem, *holder);
        return value && create(*holder, name, *value);
    }

    std::optional<IconId> holderNamedIn(const QualifiedName& typed) {
        // A name without "@" belongs to the file as a whole.
        if (!typed.title) return fileHolder(holder_.file());
        const Result<IconId, ExprError> icon = exprResolveIconTitle(holder_.file(), *typed.title);
        if (icon) return *icon;
        refuse(BadIconReference, exprErrorText({icon.error(), {0, typed.title->size()}}, *typed.title));
        return std::nullopt;
    }

    bool create(IconId holder, const std::string& name, const Value& value) {
        const Result<VariableId> made =
            varCreate(holder, name, value, dlgGetItemText(dialog(), kDescriptionItem));
        if (!made) return refuse(NoRoom);
        // Another name or holder makes a separate variable, so the preset is deleted once the new
        // one exists. If varCreate() gave back the preset itself, it has to stay.
        if (hasPreset() && (*made != variable_ || holder != holder_)) varDelete(holder_, variable_);
        // The running piece may know the preset by its first value.
        if (hasPreset()) (void)varSetValueAndInit(holder, *made, value);
        varNoteEdited(holder);
        varsWindowSelect(holder, *made);
        return true;
    }
};

class RenameVariableDialog : public VariableNameDialog {
public:
    using VariableNameDialog::VariableNameDialog;

private:
    bool onFill() override {
        dlgSetItemText(dialog(), kNameItem, varName(holder_, variable_));
        return true;
    }

    bool onValidate(const DlgCommand&) override { return rename(typedName()) || backToName(); }

    bool rename(std::string name) {
        // An "@" would name a holder, and renaming keeps the variable where it is.
        if (strChr(name, '@') != kNotFound) return refuse(CannotMove);
        if (!varNameCheck(std::nullopt, name) || !isNameFree(holder_, name, variable_)) return false;
        // Source and target holder are the same. The id may come back changed, so the window
        // selects the returned one.
        const Result<VariableId> renamed = varRename(holder_, variable_, holder_, name);
        if (!renamed) return refuse(NoRoom);
        varNoteEdited(holder_);
        varsWindowSelect(holder_, *renamed);
        return true;
    }
};

}  // namespace

bool varNewDialog(IconId holder, VariableId preset) {
    NewVariableDialog dialog(holder, preset);
    // The floating windows are hidden while the modal dialog runs and shown again however it ends.
    windoidShowAll(false);
    const bool made = dlgRunModal(DialogId::NewVariable, dialog) == kOkItem;
    windoidShowAll(true);
    // Cancelling also removes the preset, so the caller must not use that id after false.
    if (!made && preset != VariableId::None) varDelete(holder, preset);
    return made;
}

void varRenameDialog(IconId holder, VariableId variable) {
    // Anything but an existing user variable is ignored without an alert.
    if (varKind(variable) != VariableKind::User || !varExists(holder, variable)) return;
    // An open calculation with changes still has the old name in its text, so it is stored first.
    for (const Window open : dlgOpenDialogs()) {
        // A nonzero answer means that a dialog could not store its changes, and the rename is
        // given up before its own dialog appears.
        if (dlgDispatch(open, {DlgEventCode::AskToApply}) != 0) return;
    }
    RenameVariableDialog dialog(holder, variable);
    // Sent after a rename alone, as a cancelled dialog has changed nothing that open dialogs show.
    if (dlgRunModal(DialogId::RenameVariable, dialog) == kOkItem)
        dlgBroadcastEvent({DlgEventCode::FontSettingsChanged});
}

void varNoteEdited(IconId holder) { fileSetModified(holder.file(), true); }

}  // namespace loom
