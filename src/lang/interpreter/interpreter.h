#pragma once

// Runs compiled code. Runs nest, through functions that evaluate further code, and share one stack of
// forty values. Ctrl+Break ends any run.

#include <span>

#include "lang/code/compiled_code.h"
#include "lang/expr_error.h"
#include "lang/functions/function_ids.h"
#include "lang/values/value.h"

namespace loom {

/// Refusing holds for every run nested in this one too.
enum class Assignments : bool { Refused, Allowed };

struct Evaluation {
    Value value;  ///< Cleared after an error, after an early stop, and for statements.
    ExprError error = ExprError::None;
    std::string subject;  ///< What the error is about, if its message names anything.

    std::string errorText() const { return exprErrorText(error, subject); }
};

/// Runs the code on behalf of `icon`.
Evaluation exprEvaluate(IconId icon, const CompiledCode& code, Assignments assignments);

/// Calls a system function as a run of its own, for a caller outside the language (another program, for
/// one): the evaluation holds its result and the status that it set.
Evaluation exprCallFunction(IconId icon, SysFn function, std::span<Value> arguments, Assignments assignments);

// For the bodies of functions and variables.

/// The icon whose code is running; the null id between runs.
IconId exprCurrentIcon();

/// False while any run under way refuses assignments.
bool exprAssignmentsAllowed();

/// Ends the innermost run when the current call returns: with that error, or without one for
/// `StoppedEarly`. Does nothing between runs.
void exprSetStatus(ExprError status, std::string_view subject = {});
ExprError exprStatus();

/// Reports the feature to `notBuilt`, and fails the innermost run with `NotAvailable`, whose message names
/// it.
void exprFailNotBuilt(std::string_view feature);

}  // namespace loom
