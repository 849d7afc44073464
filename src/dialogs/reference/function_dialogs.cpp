#include "dialogs/reference/function_dialogs.h"

#include "core/alerts/alerts.h"
#include "core/text/strings.h"
#include "lang/compiler/names.h"
#include "lang/functions/function_table.h"
#include "media/usercode/user_functions.h"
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
    if (reason == NameTooLong) {
        alertShow(Alert::UserFunctionError, reason, int32_t(kMaxUserFunctionName));
    } else {
        alertShow(Alert::UserFunctionError, reason);
    }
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

    bool acceptable(std::string_view name) const {
        if (name.size() > kMaxUserFunctionName) return refuse(NameTooLong);
        if (sysfnFindByName(name)) return refuse(SystemFunctionName);
        if (exprNameLength(name) != name.size()) return refuse(BadCharacters);
        if (exprIsReservedWord(name)) return refuse(ReservedWord);
        const FunctionId namesake = ucdFindFunction(file_, name);
        return namesake == FunctionId::None || namesake == function_ || refuse(UserFunctionName);
    }

    bool rename(const std::string& name) {
        UserFunction renamed = loaded_;
        // The library still exports the function under the name it was loaded with, in its own case.
        if (name != loaded_.name && renamed.entry.empty()) renamed.entry = loaded_.name;
        renamed.name = name;
        if (const size_t call = strStr(renamed.description, loaded_.name + '('); call != kNotFound)
            renamed.description.replace(call, loaded_.name.size(), name);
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
