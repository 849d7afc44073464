#pragma once

// The icon that is computed after a variable's "@".

#include <optional>

#include "lang/values/value.h"

namespace loom {

struct IconVariable {
    IconId icon;
    VariableId variable;  ///< As the icon's file numbers it.
};

/// `operand` is a title or an icon's id. Code reaches the icons of its own file; a library's code reaches
/// itself and, by the names of its variables, the icons of the piece that uses it. Nothing for any other.
std::optional<IconVariable> resolveIconOperand(IconId context, VariableId variable, const Value& operand);

}  // namespace loom
