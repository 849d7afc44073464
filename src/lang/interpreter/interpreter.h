#pragma once

// Runs compiled code. Runs nest, through functions that evaluate further code, and share one stack of
// forty values. Ctrl+Break ends any run.

#include <optional>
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

/// A user variable of a script icon that its run is given its argument in, or gives its result back in.
struct HandedVariable {
    VariableId id = VariableId::None;
    /// Where the run keeps its place (`placeKeyOf`); None where it keeps none.
    VariableId key = VariableId::None;
};

/// The variable for runs on behalf of icons of `runFile`: only its own file's variables have places there.
HandedVariable exprHandedVariable(IconId icon, VariableId id, FileIndex runFile);

struct ScriptHandOver {
    IconId icon;
    HandedVariable args;
    const Value* argument = nullptr;  ///< Null when none is given, or the icon has no `args`.
    HandedVariable result;
};

/// Runs a script icon's code on behalf of `icon` as `exprEvaluate` does with assignments allowed, first
/// writing the argument, also where the runs around it refuse assignments. `result` is the value of the
/// result variable as the run ends, where the run knows its place; nothing after an error, or where it must
/// be read the long way. The variables are made for the file of `icon`.
Evaluation exprEvaluateScript(IconId icon, const CompiledCode& code, const ScriptHandOver& handOver,
                              std::optional<Value>& result);

/// Calls a system function as a run of its own, for a caller outside the language (another program, for
/// one): the evaluation holds its result and the status that it set. A call that ends the calculation has
/// ended nothing else, and gives its result.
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

/// For `setVariableStore` and `setCalculationHost`.
void exprVariableStoreReplaced();
void exprCalculationHostReplaced();

}  // namespace loom
