#pragma once

// What tells variables apart in the quick ways through steps, and names the places that the interpreter
// keeps: a plain user variable's id, or for a user variable of an icon written after "@", a key of its own.
// So an icon's variable never shares a key with the plain variable of the same id, nor with the same variable
// of another icon.

#include "lang/values/variable_ref.h"
#include "lang/variables/variable_kind.h"

namespace loom {

/// The first key of an icon's variable; the plain user variables' ids lie below it.
inline constexpr VariableId kFirstIconVariableKey{raw(kLastUserVariable) + 1};
inline constexpr size_t kIconVariableKeys = 1024;

/// The user variable that a reference names by itself; None for a variable of an icon, a system variable,
/// or no variable.
constexpr VariableId plainUserVariable(VariableRef variable) {
    return variable.id <= kLastUserVariable && variable.iconNumber == 0 ? variable.id : VariableId::None;
}

/// The key of a user variable of the icon written after "@", given the first time it is asked for and the
/// same from then on; None for any other reference, and once all keys are given.
VariableId iconVariableKey(VariableRef variable);

/// The id or key of the variable; None when the interpreter keeps no place for it.
VariableId placeKeyOf(VariableRef variable);

}  // namespace loom
