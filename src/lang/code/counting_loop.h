#pragma once

// A counting loop whose rounds are only simple statements on numbers, prepared to run round after round
// on the variables' own places, without going through its steps.

#include <vector>

#include "lang/values/value.h"

namespace loom {

/// An assignment of an operator's result, or of a number, to a variable, or the test of an if that guards
/// the statements after it. The last statement of a round only ends it.
struct LoopStatement {
    enum class Kind : uint8_t { Calculate, AssignNumber, Test, EndOfRound };

    Kind kind = Kind::Calculate;
    /// Of Calculate and Test: the operator or the relation, as the step carries it.
    uint8_t operation = 0;
    /// Of Test, when both sides are integers.
    uint8_t holdsFor = 0;
    /// The variable assigned: an index into the loop's variables.
    uint8_t target = 0;
    /// The values used: indexes into the loop's variables, followed by its numbers. AssignNumber uses
    /// `right` alone.
    uint8_t left = 0;
    uint8_t right = 0;
    /// Of Test: the statement to go on with when the relation does not hold.
    uint8_t otherwise = 0;
    /// The step where the statement begins, to go on from there step by step.
    int start = 0;
};

struct CountingLoop {
    /// The steps of the loop's head and of the jump back to it.
    int head = 0;
    int tail = 0;
    /// The variables that the rounds use, each named once, and whether a round assigns it.
    std::vector<VariableId> variables;
    std::vector<bool> assigned;
    /// The numbers that the statements use.
    std::vector<Value> numbers;
    std::vector<LoopStatement> statements;
};

/// The most variables and numbers that a prepared loop may use.
inline constexpr size_t kMaxLoopValues = 16;

}  // namespace loom
