#pragma once

// The functions that run further code, or work on the variable store as a whole.

#include <string_view>

#include "lang/expr_error.h"

namespace loom {

/// Binds all of the below, and the variables in which functions report: `EvalStatus`, `EvalMessage`,
/// `IOStatus` and `IOMessage`.
void bindEvaluationFunctions();

/// `CallScriptIcon`, `CallScriptFile` and `CallScriptString`.
void bindScriptCalls();

/// Whether one copy of the program may have another make this call. The receiver must ask too, since it
/// cannot trust the sender.
ExprError checkRemoteCall(std::string_view functionName, int argumentCount);

}  // namespace loom
