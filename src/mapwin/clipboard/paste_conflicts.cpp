/*
 * Looks for names that the open clip file and the destination share, and turns the author's
 * decisions into values that a paste can act on. Styles give a StyleChoice, variables a map from
 * clip number to new name, and functions a plain yes or no with an alert. Both dialogs are modal
 * and run only when a first pass has found something to ask about. The caller sees the difference
 * between no conflict and a dismissed dialog: the first gives a value, the second nullopt.
 */
#include "mapwin/clipboard/paste_conflicts.h"

#include <algorithm>

#include "core/alerts/alerts.h"
#include "core/files/file_ref.h"
#include "core/text/strings.h"
#include "lang/compiler/names.h"
#include "lang/variables/user_variables.h"
#include "lang/variables/variable_kind.h"
#include "media/toolink/tool_link.h"
#include "media/tools/tool_wait.h"
#include "media/usercode/user_functions.h"
#include "platform/controls/dialog.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/variable_name_check.h"

namespace loom {
namespace {

class StyleConflictDialog : public DlgHandler {
public:
    bool keepsAttributes = false;

private:
    static constexpr int kKeepNameItem = 3;
    static constexpr int kKeepAttributesItem = 4;

    bool onFill() override {
        dlgCheckButton(dialog(), kKeepNameItem, true);
        return true;
    }
    // The answer is fetched here because the button can only be read while the dialog has its
    // controls, and the caller needs it after dlgRunModal has returned.
    void onClosing(int) override { keepsAttributes = dlgIsButtonChecked(dialog(), kKeepAttributesItem); }
};

// Works directly on the caller's map, which holds each clashing variable under its present name at
// first. One that the author leaves alone therefore comes back with its name unchanged.
class VariableConflictsDialog : public DlgHandler {
public:
    VariableConflictsDialog(VariableRenames& renames, FileIndex destination)
        : renames_(renames), destination_(destination) {}

private:
    static constexpr int kNamesItem = 3;
    static constexpr int kNewNameItem = 4;
    static constexpr int kRenameItem = 5;

    bool onFill() override {
        // Each row carries the variable's number as its data. `rename` finds the map entry by that
        // number, so it still fits after the shown name has changed.
        for (const auto& [number, name] : renames_) dlgListAdd(dialog(), kNamesItem, name, number);
        dlgLimitText(dialog(), kNewNameItem, kMaxScriptName);
        updateButtons();
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.item == kOkItem || command.item == kCancelItem) return DlgHandler::onCommand(command);
        if (command.changed(kNamesItem)) {
            dlgSetItemText(dialog(), kNewNameItem, dlgListText(dialog(), kNamesItem, selection()));
            dlgSelectText(dialog(), kNewNameItem);
        }
        if (command.clicked(kRenameItem)) rename();
        updateButtons();
    }

    int selection() const { return dlgListCurSel(dialog(), kNamesItem); }

    void rename() {
        std::string name = dlgGetItemText(dialog(), kNewNameItem);
        if (!varNameCheck(fileHolder(destination_), name)) return;
        // Two of the pasted variables must not become one.
        const auto number = uint16_t(dlgListSelectedData(dialog(), kNamesItem));
        // Tests against the names as they stand in the map, new ones included. With 5 as "a" and 9
        // as "b", entering "B" for 5 is refused here because 9 has it; the entry of 5 itself is
        // passed over.
        const bool isChosen = std::ranges::any_of(renames_, [&](const auto& other) {
            return other.first != number && strEqualNoCase(other.second, name);
        });
        // The clip file still has the old names, so a name that any user variable has there is
        // refused too, even where that variable is not in the list.
        if (isChosen || varFindUser(fileHolder(kClipFile), name) != VariableId::None) {
            alertShow(Alert::BadVariableName, BadVariableNameMessage::ExistingVariable);
            return;
        }
        renames_[number] = name;
        dlgListReplace(dialog(), kNamesItem, selection(), name);
        // With the field empty, the updateButtons call that follows in onCommand turns Rename off
        // and makes OK the default again.
        dlgSetItemText(dialog(), kNewNameItem, "");
    }

    void updateButtons() {
        const bool canRename = selection() != 0 && dlgItemHasText(dialog(), kNewNameItem);
        dlgEnableItem(dialog(), kRenameItem, canRename);
        setDefaultDialogButton(dialog(), canRename ? kRenameItem : kOkItem);
    }

    VariableRenames& renames_;
    FileIndex destination_;
};

bool hasStyleConflict(const ClipTables& tables, FileIndex destination) {
    // In each entry the first number is that of the source file and the second that of the clip,
    // so the default style is recognized by the first. Unnamed styles cannot clash, and a namesake
    // counts only if its attributes differ.
    return std::ranges::any_of(tables.styles, [=](const auto& entry) {
        const TextStyleId style(kClipFile, entry.second);
        if (entry.first == kDefaultStyleNumber || !txtStyleLock(style).isNamed()) return false;
        const TextStyleId namesake = txtStyleFindByName(destination, txtStyleName(style));
        return namesake && !txtStyleCompare(style, namesake).empty();
    });
}

/// A library of the same name counts as the same, wherever each file keeps it: a course usually has its
/// own copy beside it.
bool sameDefinition(const UserFunction& one, const UserFunction& other) {
    // An empty entry stands for the function's own name: "Beep" without an entry equals "Beep"
    // with the entry "beep".
    const auto entryOf = [](const UserFunction& function) {
        return function.entry.empty() ? function.name : function.entry;
    };
    return strEqualNoCase(entryOf(one), entryOf(other)) && one.result == other.result &&
           one.arguments == other.arguments &&
           strEqualNoCase(fileRefGetName(fileRefFromPath(one.library)),
                          fileRefGetName(fileRefFromPath(other.library)));
}

}  // namespace

std::optional<StyleChoice> iconClipChooseStyles(const ClipTables& tables, FileIndex destination) {
    const TextStyleId defaults(kClipFile, mappedNumber(tables.styles, kDefaultStyleNumber));
    // Text in the default style takes on the destination's default, so a difference there changes
    // its look even when no named style clashes.
    StyleChoice choice{.restyles = !txtStyleCompare(defaults, defaultTextStyle(destination)).empty()};
    // A tool that pastes while it works on this program cannot be asked; one started for an icon can.
    const bool toolHoldsInput = wizIsWaitingForTool() && wizTarget().icon == 0;
    if (toolHoldsInput || !hasStyleConflict(tables, destination)) return choice;

    StyleConflictDialog dialog;
    if (dlgRunModal(DialogId::StyleConflict, dialog) != kOkItem) return std::nullopt;
    if (dialog.keepsAttributes) choice.merging = StyleMerging::RenameIfDifferent;
    // Without renaming, the clashing texts take the namesake's attributes, so they need new line
    // breaks even if both default styles are equal.
    choice.restyles |= !dialog.keepsAttributes;
    return choice;
}

std::optional<VariableRenames> iconClipChooseVariableNames(const ClipTables& tables, FileIndex destination) {
    VariableRenames renames;
    for (const auto& [source, inClip] : tables.variables) {
        const std::string name = varName(fileHolder(kClipFile), VariableId(inClip.number));
        // Only variables with owner 0, which belong to the file as a whole, are looked up in the
        // destination's own holder.
        if (source.owner == 0 && varLookup(fileHolder(destination), name) != VariableId::None)
            renames[inClip.number] = name;
    }
    VariableConflictsDialog dialog(renames, destination);
    if (!renames.empty() && dlgRunModal(DialogId::VariableConflicts, dialog) != kOkItem) return std::nullopt;
    return renames;
}

bool iconClipFunctionsClash(const ClipTables& tables, FileIndex destination) {
    for (const auto& [source, inClip] : tables.functions) {
        const std::optional<UserFunction> pasted = ucdGetFunction(kClipFile, FunctionId(inClip));
        if (!pasted) continue;
        const FunctionId namesake = ucdFindFunction(destination, pasted->name);
        const std::optional<UserFunction> present =
            namesake == FunctionId::None ? std::nullopt : ucdGetFunction(destination, namesake);
        // The first clash ends the search, so the author hears of one function at a time.
        if (present && !sameDefinition(*pasted, *present)) {
            alertShow(Alert::OperationCancelled, OperationCancelledMessage::ConflictingFunction,
                      pasted->name);
            return true;
        }
    }
    return false;
}

}  // namespace loom
