// Variables by name: their values, their initial values, and new ones. Without an icon they are the course's.

#include "core/text/strings.h"
#include "engine/variables/variables.h"
#include "lang/functions/binding.h"
#include "lang/variables/system_variables.h"
#include "lang/variables/user_variables.h"
#include "storage/document/course.h"
#include "storage/icons/icon_tree.h"
#include "storage/slots/file_slot.h"
#include "sysfuncs/target/target_functions.h"
#include "sysfuncs/target/target_support.h"
#include "toolkit/dialog/variable_name_check.h"

namespace loom {
namespace {

using OptionalIcon = std::optional<IconId>;

// A variable together with the icon it was looked up from. Both are needed later, since the number
// alone does not tell which file's variable is meant.
struct FoundVariable {
    IconId holder;
    VariableId id;

    // A system variable is read and set in the context of the icon that is running now, and its
    // holder serves only as the qualifier.
    bool isSystem() const { return varKind(id) == VariableKind::System; }
    /// A user variable's number belongs to its holder's file, which need not be the caller's.
    IconId context() const { return isSystem() ? sysfnCurrentIcon() : holder; }
    IconId qualifier() const { return holder ? holder : IconId(); }
};

/// Nothing after a failure, which has been reported.
std::optional<FoundVariable> findVariable(std::string_view name, OptionalIcon icon) {
    // Tested before the lookup, so that a bad icon is reported as such and not as an undefined
    // variable.
    if (icon && !iconIsValid(*icon)) {
        sfSetEvalStatus(ExprError::NoSuchIcon, *icon);
        return std::nullopt;
    }
    const IconId holder = icon.value_or(fileHolder(kCourseFile));
    const VariableId id = varLookup(holder, name);
    const SysVarDescriptor* system = sysvarDescriptor(id);
    // A user variable passes with or without an icon. A system variable passes only if it is asked
    // for in its own way: one that takes a qualifier needs an icon, and one that takes none must
    // come without. A mismatch is reported as an undefined variable.
    if (id != VariableId::None &&
        (!system || (system->qualifier != SysVarQualifier::None) == icon.has_value()))
        return FoundVariable{holder, id};
    sfSetEvalStatus(ExprError::UndefinedVariable, {}, name);
    return std::nullopt;
}

Value currentValue(const FoundVariable& variable) {
    return exVarGet(variable.context(), variable.id, variable.qualifier());
}

// A variable with no initial value to give yields an empty value, and the caller still reports
// success.
Value initialValue(const FoundVariable& variable) {
    return varInitialValue(variable.holder, variable.id).value_or(Value());
}

// The shared frame of both getters: `read` is the only difference. After a failed search the value
// is empty, and the status that `findVariable` reported must stand.
template <Value (*read)(const FoundVariable&)>
Value getVariable(std::string_view name, OptionalIcon icon) {
    const std::optional<FoundVariable> variable = findVariable(name, icon);
    if (!variable) return {};
    // First, since the variable may be `EvalStatus` itself.
    const Value value = read(*variable);
    sfSetEvalStatus(ExprError::None);
    return value;
}

void setVariable(const Value& value, std::string_view name, OptionalIcon icon) {
    const std::optional<FoundVariable> variable = findVariable(name, icon);
    if (!variable) return;
    // The assignable test must precede the write, so that a refused assignment leaves the variable
    // and the file's modified mark alone.
    if (variable->isSystem() && !sysvarIsAssignable(variable->id))
        return reportEvalStatus(ExprError::ImproperAssignment);
    exVarSet(variable->context(), variable->id, variable->qualifier(), value);
    fileSetModified(sysfnCurrentIcon().file());
    reportEvalStatus(ExprError::None);
}

/// An object is stored as its text, which must read back without any variable or function. Reports why not.
bool checkIsConstant(const ComplexObject& object) {
    // No text at all is treated as lack of memory, and nothing is evaluated then.
    const std::optional<std::string> text =
        listToText(object, {.escapeTexts = true, .plainDecimalPoint = true});
    const CompileError error = text ? varEvaluateInitial(topIcon(kCourseFile), *text,
                                                         InitialValueText::ConstantOnly, kPlainSeparators)
                                          .error()
                                    : CompileError{ExprError::OutOfMemory, {}};
    reportEvalStatus(error.code);
    // Written on success too, so a message left by an earlier failure does not remain.
    exVarSet(SysVar::EvalMessage, varInitialErrorText(error, text.value_or("")));
    return !error;
}

// Unlike `setVariable`, this refuses every system variable. The modified mark is set last, only
// after the value was stored, and on the holder's file.
void setInitialValue(const Value& value, std::string_view name, OptionalIcon icon) {
    const std::optional<FoundVariable> variable = findVariable(name, icon);
    if (!variable) return;
    if (variable->isSystem()) return reportEvalStatus(ExprError::ImproperAssignment);
    // Only objects need the check. It has already reported its own error, so a second report here
    // would overwrite that code.
    if (value.isObject() && !checkIsConstant(*value.object())) return;
    if (failed(varSetInitialValue(variable->holder, variable->id, value)))
        return reportEvalStatus(ExprError::OperationFailed);
    fileSetModified(variable->holder.file());
    reportEvalStatus(ExprError::None);
}

// Each test returns before anything is created. A taken name gives `VariableExists`, other faults
// `BadVariableName`; the file is marked modified only once the variable exists.
ExprError createVariable(IconId holder, std::string_view name, const Value& initial,
                         std::string_view description) {
    if (name.empty()) return ExprError::BadVariableName;
    if (const std::optional<BadVariableNameMessage> fault = varNameFault(holder, name)) {
        return fault == BadVariableNameMessage::ExistingVariable ? ExprError::VariableExists
                                                                 : ExprError::BadVariableName;
    }
    if (!varCreate(holder, name, initial, description)) return ExprError::OperationFailed;
    fileSetModified(holder.file());
    return ExprError::None;
}

int newVariable(std::string_view name, const Value& initial, std::string_view description,
                OptionalIcon icon) {
    if (icon && !iconIsValid(*icon)) return sfSetEvalStatus(ExprError::NoSuchIcon, *icon);
    // The name is trimmed first, so one made only of blanks arrives empty and gives
    // `BadVariableName`.
    return sfSetEvalStatus(
        createVariable(icon.value_or(fileHolder(kCourseFile)), strTrim(name), initial, description));
}

}  // namespace

// `NewVariable` hands its status number back to the script; the two setters return nothing, so
// their outcome shows only in the reported status.
void bindVariableFunctions() {
    sysfnBind(SysFn::GetVariable, getVariable<currentValue>);
    sysfnBind(SysFn::GetInitialValue, getVariable<initialValue>);
    sysfnBind(SysFn::SetVariable, setVariable);
    sysfnBind(SysFn::SetInitialValue, setInitialValue);
    sysfnBind(SysFn::NewVariable, newVariable);
}

}  // namespace loom
