/*
 * Passes the outcome of a function to scripts by writing system variables: IOStatus for input and
 * output, EvalStatus with EvalMessage for evaluation.
 */
#include "sysfuncs/reporting.h"

#include "lang/functions/function_table.h"
#include "lang/host.h"
#include "lang/variables/system_variables.h"

namespace loom {
namespace {

void set(SysVar variable, const Value& value) {
    variableStore().exVarSet(sysfnCurrentIcon(), variableId(variable), IconId(), value);
}

}  // namespace

Error reportIoStatus(Error status) {
    set(SysVar::IOStatus, raw(status));
    return status;
}

// Code and text are written together, also for ExprError::None, so a message from an earlier error
// does not outlive its code.
void reportEvalStatus(ExprError status, std::string_view subject) {
    set(SysVar::EvalStatus, raw(status));
    set(SysVar::EvalMessage, exprErrorText(status, subject));
}

void reportEvalStatusText(ExprError status, std::string_view message) {
    set(SysVar::EvalStatus, raw(status));
    set(SysVar::EvalMessage, std::string(message));
}

void reportEvalStatus(const CompileError& error, std::string_view source) {
    set(SysVar::EvalStatus, raw(error.code));
    set(SysVar::EvalMessage, exprErrorText(error, source));
}

}  // namespace loom
