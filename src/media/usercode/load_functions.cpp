// Functions > Load..., and the question where the library of a function that a calculation names is.

#include "core/alerts/alerts.h"
#include "core/text/strings.h"
#include "lang/compiler/names.h"
#include "lang/functions/function_table.h"
#include "media/host.h"
#include "media/usercode/user_code.h"
#include "media/usercode/user_functions.h"
#include "media/usercode/user_libraries.h"
#include "platform/base/scope.h"
#include "platform/system/paths.h"
#include "storage/slots/file_slot.h"
#include "toolkit/dialog/file_dialogs.h"

namespace loom {
namespace {

using enum UserFunctionErrorMessage;

bool add(FileIndex file, const UserFunction& function) {
    if (const std::optional<UserFunctionErrorMessage> refused = ucdNameRefusal(file, function.name)) {
        ucdAlert(*refused);
        return false;
    }
    if (!ucdAddFunction(file, function)) {
        alertShow(Alert::UserFunctionError, NoRoom);
        return false;
    }
    fileSetModified(file);
    return true;
}

std::optional<std::string> chooseLibrary(std::optional<std::string_view> name) {
    const FileDialogSpec spec{
        .title = name ? FileDialogTitle::WhereIsFunction : FileDialogTitle::LoadFunction,
        .filter = FileFilter::UserCode,
        .folder = FolderKey::Functions};
    const std::optional<FileRef> chosen = name ? stdfilOpen(spec, std::string(*name)) : stdfilOpen(spec);
    if (!chosen) return std::nullopt;
    return fileRefGetPath(*chosen);
}

}  // namespace

std::optional<UserFunctionErrorMessage> ucdNameRefusal(FileIndex file, std::string_view name,
                                                       FunctionId renamed) {
    if (name.size() > kMaxUserFunctionName) return NameTooLong;
    if (sysfnFindByName(name)) return SystemFunctionName;
    if (const FunctionId namesake = ucdFindFunction(file, name);
        namesake != FunctionId::None && namesake != renamed)
        return UserFunctionName;
    if (exprIsReservedWord(name)) return ReservedWord;
    if (name.empty() || exprNameLength(name) != name.size()) return BadCharacters;
    return std::nullopt;
}

void ucdAlert(UserFunctionErrorMessage message) {
    if (message == NameTooLong) {
        alertShow(Alert::UserFunctionError, NameTooLong, int32_t(kMaxUserFunctionName));
    } else {
        alertShow(Alert::UserFunctionError, message);
    }
}

bool ucdLettersLoadable(const UserFunction& function) {
    if (!ucdLettersValid(function.result, "V")) {
        alertShow(Alert::UserFunctionError, BadHeaderReturnType, function.name);
        return false;
    }
    if (function.arguments.empty() || !ucdLettersValid(function.result, function.arguments)) {
        alertShow(Alert::UserFunctionError, BadHeaderArguments, function.name);
        return false;
    }
    return true;
}

bool ucdEntryLoadable(const UserFunction& function) {
    const Result<SharedLibrary> library = ucdLoadLibrary(function.library);
    if (!library) {
        alertShow(Alert::UserFunctionError, LibraryNotFound, pathForPeople(function.library));
        return false;
    }
    const std::string entry = function.entry.empty() ? function.name : function.entry;
    if (!ucdEntryPoint(*library, entry)) {
        if (ucdEntryOrdinal(entry)) {
            alertShow(Alert::UserFunctionError, NoSuchOrdinal, function.name, pathForPeople(function.library),
                      entry);
        } else {
            alertShow(Alert::UserFunctionError, NoSuchFunction, pathForPeople(function.library), entry);
        }
        return false;
    }
    return true;
}

bool ucdAddChecked(FileIndex file, const UserFunction& function) {
    return ucdLettersLoadable(function) && ucdEntryLoadable(function) && add(file, function);
}

bool ucdLoadFunctions(IconId holder, std::optional<std::string_view> name) {
    const FileIndex file = holder.file();
    if (name) name = name->substr(0, name->find('('));
    bool added = false;
    for (;;) {
        const std::optional<std::string> path = chooseLibrary(name);
        if (!path) return added;
        if (!name && !ucdHasOwnWidth(*path)) {
            alertShow(Alert::WrongLibraryWidth, WrongLibraryWidthMessage::Text, pathForPeople(*path),
                      kUserCodeWidth);
            continue;
        }
        // The library that the author chose is held only while its functions are chosen, unless the file
        // calls it, so that one rebuilt meanwhile is loaded afresh.
        const ScopeExit letGo([&, held = ucdIsLoaded(*path)] {
            if (!held && !ucdLibraryInUse(file, *path)) ucdUnloadLibrary(*path);
        });
        const Result<SharedLibrary> library = ucdLoadLibrary(*path);
        if (!library) {
            alertShow(Alert::UserFunctionError, LibraryNotLoaded);
            continue;
        }
        const Result<std::vector<UserFunction>> described = ucdDescribedFunctions(*library, *path);
        if (described.error() == Error::BadExecutable) {
            alertShow(Alert::UserFunctionError, LibraryNotLoaded);
            continue;
        }
        if (!described) {
            // A library that does not describe its functions is described by hand; then the author may
            // choose another.
            if (!name && userCodeHooks().describeByHand) {
                added = userCodeHooks().describeByHand(file, *path) || added;
            } else {
                alertShow(Alert::UserFunctionError, NoSuchFunction, pathForPeople(*path), std::string(*name));
            }
            continue;
        }
        if (name) {
            const auto wanted = std::ranges::find_if(*described, [&](const UserFunction& function) {
                return strEqualNoCase(function.name, *name);
            });
            if (wanted == described->end()) {
                alertShow(Alert::UserFunctionError, NoSuchFunction, pathForPeople(*path), std::string(*name));
                continue;
            }
            // A library that names the function but cannot call it is no answer: the author may choose
            // another.
            if (!ucdLettersLoadable(*wanted) || !ucdEntryLoadable(*wanted)) continue;
            // Nothing added is no success, or the compiler would ask again without end.
            return add(file, *wanted);
        }
        if (userCodeHooks().chooseDescribed) {
            // The dialog ends with OK once it has loaded what the author chose; otherwise the author may
            // choose another library.
            if (userCodeHooks().chooseDescribed(file, *path, *described)) return true;
            continue;
        }
        for (const UserFunction& function : *described) added = ucdAddChecked(file, function) || added;
        return added;
    }
}

}  // namespace loom
