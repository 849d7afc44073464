/*
 * Runs the dialog that loads functions of a library into a file. The chosen entries go into a
 * queue, and step() works on its front: it loads entry after entry, stops when a name is refused,
 * and waits. Rename, Overwrite and Skip settle that front entry and call step() again, straight or
 * through next(), until the queue is empty and the dialog ends. show() switches the controls
 * between the three phases.
 */
#include "dialogs/reference/library_functions.h"

#include <deque>

#include "core/files/file_ref.h"
#include "core/text/format.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "media/host.h"
#include "media/usercode/user_code.h"
#include "media/usercode/user_functions.h"
#include "platform/windows/window.h"
#include "storage/slots/file_slot.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

using enum UserFunctionErrorMessage;

enum Item {
    kListItem = 101,
    kDescriptionItem = 102,
    kStatusItem = 103,
    kTakenItem = 104,
    kInvalidItem = 105,
    kSystemItem = 106,
    kNewNamePromptItem = 107,
    kNameLabelItem = 108,
    kNewNameItem = 109,
    kOverwriteItem = 110,
    kRenameItem = 111,
    kSkipItem = 112,
    kReservedItem = 113,
    kDescriptionLabelItem = 117,
};

constexpr int kLoadingText = 1552;
constexpr int kCaptionText = 1556;

/// What the dialog shows: the choice, a batch at work, or a name to settle.
enum class Phase { Choosing, Loading, Conflict };

int messageItemOf(UserFunctionErrorMessage conflict) {
    switch (conflict) {
    case UserFunctionName: return kTakenItem;
    case SystemFunctionName: return kSystemItem;
    case ReservedWord: return kReservedItem;
    default: return kInvalidItem;
    }
}

class LibraryFunctionsDialog : public DlgHandler {
public:
    LibraryFunctionsDialog(FileIndex file, std::string library, const std::vector<UserFunction>& functions)
        : file_(file), library_(std::move(library)), functions_(functions) {}

private:
    bool onFill() override {
        setWindowText(dialog(),
                      fmtPrintf(strLoadText(kCaptionText), fileRefGetName(fileRefFromPath(library_))));
        // The index goes along as list data, because functions that cannot be loaded are left out
        // and the positions no longer match functions_.
        for (size_t i = 0; i < functions_.size(); ++i) {
            if (ucdLettersLoadable(functions_[i]))
                dlgListAdd(dialog(), kListItem, functions_[i].name, ListData(i));
        }
        dlgLimitText(dialog(), kNewNameItem, kMaxUserFunctionName);
        // List positions count from one, which is why showDescription() takes 0 or less for no
        // entry.
        if (dlgListCount(dialog(), kListItem) > 0) dlgListSetCurSel(dialog(), kListItem, 1);
        showDescription();
        show(Phase::Choosing);
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.changed(kListItem)) return showDescription();
        if (command.doubleClicked(kListItem)) return startBatch();
        if (command.changed(kNewNameItem)) return enableRename();
        if (command.clicked(kOkItem) && phase_ == Phase::Choosing) return startBatch();
        if (command.clicked(kOverwriteItem)) return overwrite();
        if (command.clicked(kRenameItem)) return rename();
        if (command.clicked(kSkipItem)) return next();
        // Cancel in a batch keeps what was loaded.
        if (command.clicked(kCancelItem) && phase_ != Phase::Choosing)
            return dlgEnd(dialog(), kOkItem, kOkItem);
        // OK is kept from the base class: it starts the batch while choosing and does nothing in
        // the other phases, since step() ends the dialog.
        if (command.item != kOkItem) DlgHandler::onCommand(command);
    }

    /// Of the entry under the caret, which need not be the only one selected.
    void showDescription() {
        const int position = dlgListCaret(dialog(), kListItem);
        const auto index =
            position <= 0 ? functions_.size() : size_t(dlgListData(dialog(), kListItem, position));
        dlgSetItemText(dialog(), kDescriptionItem,
                       index < functions_.size() ? functions_[index].description : "");
    }

    void show(Phase phase, std::optional<UserFunctionErrorMessage> conflict = std::nullopt) {
        phase_ = phase;
        const bool choosing = phase == Phase::Choosing, settling = phase == Phase::Conflict;
        for (const int item : std::initializer_list<int>{kListItem, kDescriptionItem, kNameLabelItem,
                                                         kDescriptionLabelItem, kOkItem})
            dlgShowItem(dialog(), item, choosing);
        dlgShowItem(dialog(), kStatusItem, !choosing);
        for (const int item :
             std::initializer_list<int>{kTakenItem, kInvalidItem, kSystemItem, kReservedItem})
            dlgShowItem(dialog(), item, settling && conflict && messageItemOf(*conflict) == item);
        for (const int item :
             std::initializer_list<int>{kNewNamePromptItem, kNewNameItem, kRenameItem, kSkipItem})
            dlgShowItem(dialog(), item, settling);
        // The phase is tested first, because overwritten() reads the front of the batch, which is
        // empty while choosing.
        dlgShowItem(dialog(), kOverwriteItem, settling && overwritten(conflict) != FunctionId::None);
    }

    /// The function that Overwrite replaces: the one of the name in conflict, or, directly after a Rename
    /// to a name that no loaded function has, the one of the name that the library gives.
    FunctionId overwritten(std::optional<UserFunctionErrorMessage> conflict) const {
        // Suppose the library gives "Sum", the file already has one, and the author types the name
        // of a system function: the conflict is now about the new name, but Overwrite still offers
        // to replace "Sum", found by ownName.
        if (conflict == UserFunctionName) return ucdFindFunction(file_, batch_.front().function.name);
        return renamed_ ? ucdFindFunction(file_, batch_.front().ownName) : FunctionId::None;
    }

    void startBatch() {
        const std::vector<int> chosen = dlgListSelection(dialog(), kListItem);
        if (chosen.empty()) return;
        for (const int position : chosen) {
            const UserFunction& function = functions_[size_t(dlgListData(dialog(), kListItem, position))];
            // The entry is a copy, so a rename leaves functions_ as it was, and ownName keeps the
            // library's name while function.name changes.
            batch_.push_back({function, function.name});
        }
        step();
    }

    /// Loads the entries in turn until one has a name to settle, and ends when none is left.
    void step() {
        while (!batch_.empty()) {
            UserFunction& current = batch_.front().function;
            dlgSetItemText(dialog(), kStatusItem, fmtPrintf(strLoadText(kLoadingText), current.name));
            // A renamed entry passes here again, so a new name that is refused too brings the
            // conflict back. The entry stays at the front for the buttons to work on.
            if (const std::optional<UserFunctionErrorMessage> conflict =
                    ucdNameRefusal(file_, current.name)) {
                conflict_ = conflict;
                show(Phase::Conflict, conflict);
                dlgSetItemText(dialog(), kNewNameItem, current.name);
                dlgSelectText(dialog(), kNewNameItem);
                dlgSetFocusItem(dialog(), kNewNameItem);
                // The field holds the refused name now, so this turns Rename off until the author
                // types another.
                enableRename();
                return;
            }
            show(Phase::Loading);
            (void)ucdAddChecked(file_, current);
            batch_.pop_front();
            renamed_ = false;
        }
        dlgEnd(dialog(), kOkItem, kOkItem);
    }

    void next() {
        batch_.pop_front();
        renamed_ = false;
        step();
    }

    void enableRename() {
        const std::string typed(strTrim(dlgGetItemText(dialog(), kNewNameItem)));
        // Case does not count: for "Sum", typing "SUM" leaves the button off.
        dlgEnableItem(dialog(), kRenameItem,
                      !typed.empty() && !strEqualNoCase(typed, batch_.front().function.name));
    }

    void rename() {
        // Renamed twice, from "Sum" to "Total" to "Add", the entry stays "Sum", as it is filled
        // only while empty. The name changes last, because both the entry and the call in the
        // description need the old one.
        UserFunction& current = batch_.front().function;
        // The library exports the function under the name that it gives, whatever the file calls it.
        if (current.entry.empty()) current.entry = current.name;
        std::string name(strTrim(dlgGetItemText(dialog(), kNewNameItem)));
        // Paste copies the call from the description.
        (void)ucdRenameCall(current.description, current.name, name);
        current.name = std::move(name);
        renamed_ = true;
        step();
    }

    /// The function of that name takes the library's entry, letters and description.
    void overwrite() {
        const UserFunction& current = batch_.front().function;
        const FunctionId existing = overwritten(conflict_);
        // If a check fails, the file's function stays as it is and the entry is dropped like a
        // skipped one.
        if (existing != FunctionId::None && ucdLettersLoadable(current) && ucdEntryLoadable(current)) {
            UserFunction replacing = current;
            replacing.name = ucdGetFunction(file_, existing)->name;
            // Where the two names differ, the library still has to be asked for the function by
            // its own.
            if (replacing.entry.empty() && replacing.name != current.name) replacing.entry = current.name;
            (void)ucdRenameCall(replacing.description, current.name, replacing.name);
            if (!failed(ucdSetFunction(file_, existing, replacing))) fileSetModified(file_);
        }
        // Comes last, since it removes the entry that current refers to.
        next();
    }

    FileIndex file_;
    std::string library_;
    // Held by reference: the caller's vector has to outlive the dialog, which the modal run
    // ensures.
    const std::vector<UserFunction>& functions_;
    /// An entry of the batch, under the name it is to have, and the name that the library gives it.
    struct BatchEntry {
        UserFunction function;
        std::string ownName;
    };
    std::deque<BatchEntry> batch_;
    std::optional<UserFunctionErrorMessage> conflict_;
    Phase phase_ = Phase::Choosing;
    // True from Rename until the entry is loaded, overwritten or skipped.
    bool renamed_ = false;
};

}  // namespace

// True also when Cancel ends a batch that has begun, even if every entry was skipped.
bool ucdChooseFunctionsDialog(FileIndex file, const std::string& library,
                              const std::vector<UserFunction>& functions) {
    LibraryFunctionsDialog dialog(file, library, functions);
    return dlgRunModal(DialogId::LibraryFunctions, dialog) == kOkItem;
}

// Makes the dialog reachable through the hook, so it has to run before a library's functions are
// offered.
void libraryFunctionsRegister() { userCodeHooks().chooseDescribed = ucdChooseFunctionsDialog; }

}  // namespace loom
