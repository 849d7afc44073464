#include "dialogs/reference/function_dialogs.h"

#include "core/text/strings.h"
#include "media/usercode/user_code.h"
#include "media/usercode/user_functions.h"
#include "media/usercode/user_libraries.h"
#include "media/usercode/zorb_functions.h"
#include "storage/slots/file_slot.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

using enum UserFunctionErrorMessage;

constexpr int kNameItem = 3;

bool refuse(UserFunctionErrorMessage reason) {
    ucdAlert(reason);
    return false;
}

class RenameFunctionDialog : public DlgHandler {
public:
    RenameFunctionDialog(FileIndex file, FunctionId function, UserFunction loaded)
        : file_(file), function_(function), loaded_(std::move(loaded)) {}

private:
    bool onFill() override {
        dlgSetItemText(dialog(), kNameItem, loaded_.name);
        return true;
    }

    bool onValidate(const DlgCommand&) override {
        const std::string name(strTrim(dlgGetItemText(dialog(), kNameItem)));
        if (name.empty() || !acceptable(name)) {
            dlgSetFocusItem(dialog(), kNameItem);
            dlgSelectText(dialog(), kNameItem);
            return false;
        }
        return rename(name);
    }

    /// Its own name, in another letter case, is no conflict.
    bool acceptable(std::string_view name) const {
        const std::optional<UserFunctionErrorMessage> refused = ucdNameRefusal(file_, name, function_);
        return !refused || refuse(*refused);
    }

    bool rename(const std::string& name) {
        UserFunction renamed = loaded_;
        // The library still exports the function under the name it was loaded with, in its own case.
        if (name != loaded_.name && renamed.entry.empty()) renamed.entry = loaded_.name;
        renamed.name = name;
        // Paste copies the call from the description, which the library may give: it is kept with the
        // function once it names the function anew.
        if (std::string description = ucdGetDescription(loaded_);
            ucdRenameCall(description, loaded_.name, name))
            renamed.description = std::move(description);
        if (failed(ucdSetFunction(file_, function_, renamed))) return refuse(NoRoom);
        fileSetModified(file_);
        return true;
    }

    FileIndex file_;
    FunctionId function_;
    UserFunction loaded_;
};

}  // namespace

bool ucdRenameFunctionDialog(FileIndex file, FunctionId function) {
    std::optional<UserFunction> loaded = ucdGetFunction(file, function);
    if (!loaded || loaded->name.empty() || mmzIsZorbFunction(*loaded)) return false;
    RenameFunctionDialog dialog(file, function, std::move(*loaded));
    return dlgRunModal(DialogId::RenameFunction, dialog) == kOkItem;
}

}  // namespace loom
