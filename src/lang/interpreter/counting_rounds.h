#pragma once

// Runs a prepared counting loop round after round, as its steps would, while its values stay numbers.
// Nothing but these statements and self-contained calls runs meanwhile, so the places of the variables,
// found once, stay right for as long as the store says so after each call.

#include "lang/interpreter/quick_values.h"

namespace loom {

/// Goes on from the jump back to the loop's head, whose round is due; `top` holds the reference to the
/// counter. Answers the step to go on with: where a statement could not be done here, where the loop
/// ends, or the jump back once the keyboard is due. Null, and nothing changed, when the rounds cannot
/// start here. Out of the interpreter's loop, so that its values stay in registers.
const Step* runCountingLoop(const CountingLoop& loop, Value* top, const ShortcutContext& run);

}  // namespace loom
