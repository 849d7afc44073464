/*
 * Runs code that a script supplies as text, passes calls on to a target copy of the program, and
 * sets or initializes variables. Outcomes travel two ways: the value goes back to the calling
 * script, while the error goes into the status variables bound here. A call to the target is
 * checked against the function table before anything is sent, and the target's own message and
 * file status are then taken over.
 */
#include "sysfuncs/evaluation/evaluation_functions.h"

#include "core/error_text.h"
#include "core/text/string_table.h"
#include "engine/variables/icon_values.h"
#include "engine/variables/variables.h"
#include "lang/functions/binding.h"
#include "lang/interpreter/interpreter.h"
#include "lang/variables/system_variable_access.h"
#include "media/toolink/tool_link.h"
#include "sysfuncs/reporting.h"

namespace loom {
namespace {

Separators separatorsFrom(std::string_view decimal, std::string_view list) {
    Separators separators{decimal.empty() ? '\0' : decimal.front(), list.empty() ? '\0' : list.front()};
    // A comma cannot both mark decimals and part list items, so "," with an empty list text gives
    // ';' for the list.
    if (separators.decimal == ',' && separators.list == '\0') separators.list = ';';
    return separators;
}

// The template argument decides whether the text may assign variables, so one body serves both
// functions.
template <Assignments assignments>
Value evaluateText(std::string_view text, std::string_view decimal, std::string_view list) {
    const IconId icon = sysfnCurrentIcon();
    const Result<CompiledCode, CompileError> code =
        exprCompile(icon, text, {CompileMode::Expression, separatorsFrom(decimal, list)});
    if (!code) {
        reportEvalStatus(code.error(), text);
        return {};
    }
    const Evaluation result = exprEvaluate(icon, *code, assignments);
    // Reported on success too, so the status always describes the latest evaluation.
    reportEvalStatus(result.error, result.subject);
    return result.value;
}

constexpr int kInCallTargetString = 7754;

/// What the text of a code of a call to the target is about.
std::string callTargetSubject(ExprError status, std::string_view name) {
    if (status == ExprError::Internal) return strLoadText(kInCallTargetString);
    if (status == ExprError::UndefinedFunction || status == ExprError::NotCallableOnTarget)
        return std::string(name);
    return {};
}

/// The target's own state, which a tool is told as the result.
bool isTargetState(ExprError status) {
    // Relies on the target states standing together in the enumeration, between these two.
    return status >= ExprError::TargetNotFound && status <= ExprError::TargetUsingToolbox;
}

Value callTarget(std::string_view name, Arguments arguments) {
    ExprError status = checkRemoteCall(name, int(arguments.size()));
    // The target's result, EvalMessage and IOStatus.
    std::array<Value, 3> results;
    if (!failed(status)) {
        // Not null here: the check passes only for a name that the table holds.
        const SysFuncEntry& function = *sysfnFindByName(name);
        status = ExprError(wizCallTarget(function.id, arguments, results));
        if (function.flags.has(SysFnFlag::SetsIoStatus) && results[2].isInteger())
            (void)reportIoStatus(Error(results[2].integer()));
    }
    // The target's own wording wins; without it, or when the check failed and nothing was sent,
    // the message is made from the status here.
    if (results[1].isText() && !results[1].text().empty()) {
        reportEvalStatusText(status, results[1].text());
    } else {
        reportEvalStatus(status, callTargetSubject(status, name));
    }
    // Only a client gets the state as a number; otherwise the result slot is returned, which is
    // empty if no call was made.
    if (isTargetState(status) && wizIsClient()) return raw(status);
    return results[0];
}

Value arraySet(int index, const Value& value) {
    if (!exprAssignmentsAllowed()) {
        exprSetStatus(ExprError::ImproperAssignment);
        return {};
    }
    // Gives back the stored value, or an empty one when the array did not take it.
    return exScriptArraySet(index, value) ? value : Value();
}

int initialize(Arguments variables) {
    const IconId icon = sysfnCurrentIcon();
    if (variables.empty()) exVarInitializeAll();
    for (const Value& variable : variables) {
        // Arguments that are not references to variables are skipped without an error.
        if (variable.isReference())
            exVarInitialize(icon, variable.reference().id, variable.reference().qualifier(icon));
    }
    return 0;
}

void bindStatusVariables() {
    for (const SysVar status : {SysVar::EvalStatus, SysVar::EvalMessage, SysVar::IOStatus})
        sysvarBindStored(status);
    // Worked out from `IOStatus` at each reading, so the text cannot fall out of step with the
    // code.
    sysvarBind(SysVar::IOMessage,
               [](IconId) { return fileErrorText(Error(exVarGet(SysVar::IOStatus).integer())); });
}

}  // namespace

ExprError checkRemoteCall(std::string_view functionName, int argumentCount) {
    const SysFuncEntry* function = sysfnFindByName(functionName);
    // The order matters: the name must be found before its flags and limits can be read. With
    // limits of 1 and 2, three arguments give `TooManyArguments`.
    if (!function) return ExprError::UndefinedFunction;
    if (!function->flags.has(SysFnFlag::Remote)) return ExprError::NotCallableOnTarget;
    if (argumentCount < function->minArgs()) return ExprError::NotEnoughArguments;
    return argumentCount > function->maxArgs() ? ExprError::TooManyArguments : ExprError::None;
}

void bindEvaluationFunctions() {
    sysfnBind(SysFn::Eval, evaluateText<Assignments::Refused>);
    sysfnBind(SysFn::EvalAssign, evaluateText<Assignments::Allowed>);
    sysfnBind(SysFn::CallTarget, callTarget);
    sysfnBind(SysFn::ArrayGet, exScriptArrayGet);
    sysfnBind(SysFn::ArraySet, arraySet);
    sysfnBind(SysFn::Initialize, initialize);
    bindScriptCalls();
    bindStatusVariables();
}

}  // namespace loom
