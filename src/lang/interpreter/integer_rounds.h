#pragma once

// Runs a prepared counting loop's rounds on integers of their own while every value of a round stays an
// integer, so that no value has its kind tested: the variables get their values when the rounds stop.

#include <span>

#include "lang/interpreter/quick_values.h"

namespace loom {

/// Where the rounds on integers stopped.
struct IntegerRoundsEnd {
    /// The step to go on with: where the loop ends, or the jump back once the keyboard is due. Null when
    /// the rounds go on with values of any kind.
    const Step* after = nullptr;
    /// The statement of the round under way whose result is no integer, to go on with there; null to go
    /// on with the head.
    const LoopStatement* resume = nullptr;
};

/// `read` and `assigned` are the places of the full rounds: the loop's variables, its temporary values,
/// then its numbers. Runs nothing, and answers to go on with the head, unless the loop has a round on
/// integers, the counter and all the variables hold integers and those that it uses as lists hold linear
/// lists. `rounds` counts down as a round ends.
IntegerRoundsEnd runIntegerRounds(const CountingLoop& loop, Value& counter,
                                  std::span<const Value* const> read, std::span<Value* const> assigned,
                                  ListAppending appending, int& rounds, const ShortcutContext& run);

}  // namespace loom
