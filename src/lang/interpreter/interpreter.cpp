#include "lang/interpreter/interpreter.h"

#include "lang/functions/function_table.h"
#include "lang/interpreter/run.h"
#include "platform/base/not_built.h"

namespace loom {

Evaluation exprEvaluate(IconId icon, const CompiledCode& code, Assignments assignments) {
    const CompiledCode kept = code;  // what the code calls may replace the caller's copy
    return Run(icon, kept.program(), assignments).evaluate();
}

Evaluation exprCallFunction(IconId icon, SysFn function, std::span<Value> arguments,
                            Assignments assignments) {
    static const Program kNoCode;
    Run run(icon, kNoCode, assignments);
    Value result = sysfnCall(icon, function, arguments);
    if (failed(run.status())) return {{}, run.status(), run.subject()};
    return {std::move(result)};
}

IconId exprCurrentIcon() { return Run::innermost() ? Run::innermost()->icon() : IconId(); }

bool exprAssignmentsAllowed() { return !Run::innermost() || Run::innermost()->mayAssign(); }

void exprSetStatus(ExprError status, std::string_view subject) {
    if (Run* run = Run::innermost()) run->setStatus(status, subject);
}

ExprError exprStatus() { return Run::innermost() ? Run::innermost()->status() : ExprError::None; }

void exprFailNotBuilt(std::string_view feature) {
    notBuilt(feature);
    exprSetStatus(ExprError::NotAvailable, feature);
}

}  // namespace loom
