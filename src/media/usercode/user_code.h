#pragma once

// User code as the language sees it: the loaded functions of each file, called through their libraries,
// with the errors of user code shown as alerts that the author may silence until the file closes.

#include <optional>
#include <string_view>

#include "core/alerts/alert_messages.h"
#include "core/ids.h"
#include "lang/functions/function_ids.h"

namespace loom {

/// Serves the language's loaded functions; until the end, libraries stay loaded between calls.
void ucdStart();
void ucdEnd();

/// Functions > Load...: the author picks a library and its described functions are added to the holder's
/// file. With a name (of a call that did not compile, perhaps followed by "("), the author is asked where
/// that function's library is. True when a function was added.
bool ucdLoadFunctions(IconId holder, std::optional<std::string_view> name = std::nullopt);

struct UserFunction;
/// Adds a function after the checks of a load: its letters, its entry in its library and its name. Each
/// refusal is an alert. True when it was added.
bool ucdAddChecked(FileIndex file, const UserFunction& function);

/// The checks one by one. Why the name cannot be that of a new function of the file: too long, the name of a
/// system function, of a loaded one other than `renamed`, a reserved word or not a name at all, in that
/// order.
std::optional<UserFunctionErrorMessage> ucdNameRefusal(FileIndex file, std::string_view name,
                                                       FunctionId renamed = FunctionId::None);
/// Shows the message in alert 32, with the longest name for `NameTooLong`.
void ucdAlert(UserFunctionErrorMessage message);
/// Each tells by alert what is wrong.
bool ucdLettersLoadable(const UserFunction& function);
bool ucdEntryLoadable(const UserFunction& function);

}  // namespace loom
