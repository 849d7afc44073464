#pragma once

// Which values of a round on integers hold a real in every round, so that the round can do its arithmetic
// on them as reals of its own too: a quotient, or anything made of a real, is a real. Found as the rounds
// start, from the kinds that the variables have then.

#include <bitset>
#include <span>

#include "lang/code/counting_loop.h"

namespace loom {

/// Of each of a round's values, whether it is a real.
using RealValues = std::bitset<kMaxLoopValues>;

/// `reals` holds the variables that are reals as the rounds start; adds the numbers that are reals and
/// the variables that the round assigns reals to, and makes the statements that give or test reals
/// statements on reals. False when a variable would hold an integer in one place and a real in another,
/// or when the limit of the count or a side of it, a list's position, what is appended to a list or written
/// into it, or the variable that a walk over a list puts its elements into would be a real.
bool placeReals(const CountingLoop& loop, RealValues& reals, std::span<IntegerStatement> statements);

}  // namespace loom
