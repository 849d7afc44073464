#pragma once

// Sees and changes the variables and functions that stored code names, without compiling it again.

#include <functional>
#include <variant>

#include "lang/functions/function_ids.h"
#include "lang/values/variable_ref.h"
#include "storage/byteorder/swapper.h"

namespace loom {

using CodeReference = std::variant<VariableRef, FunctionId>;

struct CodeWalk {
    bool completed = false;  ///< False when the visitor stopped it, or the code is damaged.
    bool changed = false;
};

/// Offers each reference of the instructions until `visit` answers false, and stores what it changes.
/// When it changed any, the kept tokens are offered as well, so that the source text follows.
CodeWalk exprWalkReferences(ByteSpan code, const std::function<bool(CodeReference&)>& visit);

/// The references of the instructions in their order, with repeats.
std::vector<CodeReference> exprReferences(ByteView code);

/// Converts a code block to or from the other byte order.
Error exprSwapCode(Swapper& code);

}  // namespace loom
