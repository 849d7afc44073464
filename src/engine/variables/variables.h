#pragma once

// The values that variables have in the current run. Between runs reading gives the cleared value and
// writing does nothing.
//
// `context` is the icon whose code is running, or the null id for the running file; `qualifier` is the icon
// named after "@", or the null id; `owner` is an icon, `fileHolder(file)`, or the null id for the running
// file. A library's variable stands for the one of the same name in the running piece, and where that has
// none, for a run-time variable that is made for it.

#include <string_view>

#include "lang/values/value.h"
#include "lang/variables/system_variable_ids.h"
#include "platform/base/error.h"

namespace loom {

class RuntimeModule;

/// Any variable. A user variable starts with its initial value, and reads as 0 while it is cleared.
Value exVarGet(IconId context, VariableId id, IconId qualifier = {});
/// Any variable; live expressions hear of it.
void exVarSet(IconId context, VariableId id, IconId qualifier, const Value& value);

inline Value exVarGet(SysVar variable) { return exVarGet({}, variableId(variable)); }
inline void exVarSet(SysVar variable, const Value& value) { exVarSet({}, variableId(variable), {}, value); }

/// What is stored for exactly this owner and id, also for a system variable whose value is kept here; the
/// cleared value when nothing is. No one hears of the writing.
Value exVarGetUser(IconId owner, VariableId id);
void exVarSetUser(IconId owner, VariableId id, const Value& value);

/// Gives the variable its initial value again.
void exVarInitialize(IconId context, VariableId id, IconId qualifier = {});
/// The same for all variables; also forgets the stored texts, the array, the score and the time-out icon.
void exVarInitializeAll();

/// Forgets what a system variable has stored, unless it is one of those that keep their values.
void sysvarRefresh(SysVar variable);

// Run-time variables. Their names are compared without regard to case.

/// Makes the variable, or one more use of it, and gives the owner a value for it. `None` when there is no
/// id left.
VariableId exVarDefineRuntime(IconId owner, std::string_view name);
/// Drops one use, and the owner's value.
void exVarReleaseRuntime(IconId owner, VariableId id);
/// `None` unless the owner has a value for a variable of that name.
VariableId exVarFindByName(IconId owner, std::string_view name);
/// A new user variable takes over the value of the run-time variable of its name.
void exVarCarryValue(IconId owner, VariableId newVariable);

/// For whoever takes in or drops announced changes, or listens for more: a variable whose change was
/// announced before needs announcing again, so the places that were found are not to be kept.
void exVarForgetPlaces();

/// The icon of the piece on whose behalf an expression is being evaluated, or the null id. The expression
/// may lie with a library's icon.
IconId exTriggerContext();

/// Sets the trigger context for as long as it exists.
class [[nodiscard]] TriggerContext {
public:
    explicit TriggerContext(IconId icon);
    ~TriggerContext();
    TriggerContext(const TriggerContext&) = delete;
    TriggerContext& operator=(const TriggerContext&) = delete;

private:
    IconId previous_;
};

/// Connects the language and the icons to the variables and their tracking, after `languageInit`.
void exVariablesInit();
void exVariablesTerm();

RuntimeModule& exModVariables();

}  // namespace loom
