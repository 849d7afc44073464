#pragma once

// Which values of a round on integers hold a real in every round, so that the round can do its arithmetic
// on them as reals of its own too: a quotient, or anything made of a real, is a real.

#include "lang/code/integer_round.h"

namespace loom {

/// Marks the round's values that are reals, its numbers and the variables that it assigns reals to, and
/// makes the statements that give or test reals statements on reals. False when a variable would hold an
/// integer in one place and a real in another, or when the count or its limit would be a real.
bool placeReals(const CountingLoop& loop, IntegerRound& round);

}  // namespace loom
