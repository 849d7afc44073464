#pragma once

// How a function's body tells a script what went wrong, beyond its result.

#include <string_view>

#include "lang/compiler/compiler.h"
#include "platform/base/error.h"

namespace loom {

/// Sets `IOStatus`, and hands the code back for use as the function's result.
Error reportIoStatus(Error status);

/// Sets `EvalStatus`, and `EvalMessage` to the code's text about `subject`.
void reportEvalStatus(ExprError status, std::string_view subject = {});
/// Sets `EvalStatus`, and `EvalMessage` to a text that another instance of the program has made of it.
void reportEvalStatusText(ExprError status, std::string_view message);
/// The same for an error in `source`.
void reportEvalStatus(const CompileError& error, std::string_view source);

}  // namespace loom
