#pragma once

// A counting loop, a `repeat while` loop or a loop over a list, whose rounds are only assignments of
// arithmetic on numbers, variables and elements of lists, the ifs that test such arithmetic and calls of
// self-contained system functions on such values, prepared to run round after round on the variables' own
// places, without going through its steps.

#include <vector>

#include "lang/code/integer_round.h"
#include "lang/functions/function_table.h"
#include "lang/values/value.h"

namespace loom {

/// One operator or subscript of an assignment, of an if's test or of a call's arguments, the assignment of
/// a value to a variable, the test of an if that guards the statements after it, or a call whose result is
/// dropped. An Append is the call `AddLinear(list, value)` of a list held by a variable, which the round
/// may do itself. A Write is `list[subscript] := value` of a list held by a variable. A Jump goes on at a
/// later statement, past an else or to the round's end; a Leave is an `exit repeat`, which the steps do. The
/// last statement of a round only ends it.
struct LoopStatement {
    enum class Kind : uint8_t {
        Calculate,
        Element,
        Assign,
        Test,
        Jump,
        Leave,
        Call,
        Append,
        Write,
        EndOfRound
    };

    Kind kind = Kind::Calculate;
    /// Of Calculate and Test: the operator or the relation, as the step carries it.
    uint8_t operation = 0;
    /// Of Test, when both sides are integers.
    uint8_t holdsFor = 0;
    /// Where Calculate, Element and Assign put their result: a variable or a temporary value. Of Call and
    /// Append, the call's index in the loop's calls. Of Write, the subscript.
    uint8_t target = 0;
    /// The values used: of Element and Append, the list and the subscript or value; of Write, the list and
    /// the value; Assign uses `right` alone.
    uint8_t left = 0;
    uint8_t right = 0;
    /// Of Test: the statement to go on with when the relation does not hold; of Jump, always.
    uint8_t otherwise = 0;
    /// The step where the statement that this belongs to begins, to go on from there step by step.
    int start = 0;
};

/// The most arguments that a prepared call may have.
inline constexpr size_t kMaxLoopCallArguments = 4;

/// A self-contained system function called as a statement, with the values that are its arguments.
struct LoopCall {
    const SysFuncEntry* function = nullptr;
    std::vector<uint8_t> arguments;
};

/// The values of a round are numbered: its variables, then its temporary values, then its numbers.
struct CountingLoop {
    /// The steps of the loop's head and of the jump back to it.
    int head = 0;
    int tail = 0;
    /// The variables that the rounds use, each named once, and whether a round assigns it.
    std::vector<VariableId> variables;
    std::vector<bool> assigned;
    int temporaries = 0;
    std::vector<Value> numbers;
    /// Whether the head counts on and compares the count with `limit`, a number or a variable, at each
    /// round; otherwise the round begins with the test of a `repeat while`, or the head `walks`.
    bool counts = true;
    /// Whether the head steps through the list in the variable `limit` by the position on top of the stack,
    /// and puts the element there into the variable `element`, whose reference lies under the position.
    bool walks = false;
    uint8_t element = 0;
    uint8_t limit = 0;
    /// What the head compares the count with, read anew at each round: the value `limit`, the count of the
    /// list in the variable `limit` (`ListCount(limit)`), or the result of `limit limitOperation
    /// limitRight`.
    enum class Limit : uint8_t { Value, CountOf, Calculated };
    Limit limitKind = Limit::Value;
    uint8_t limitOperation = 0;
    uint8_t limitRight = 0;
    /// The head's Compare, after the steps of its limit; a DropBelow and the JumpIfFalse out follow it.
    int compare = 0;
    std::vector<LoopStatement> statements;
    std::vector<LoopCall> calls;
    /// The same round on integers, for while all of its values are integers.
    IntegerRound integers;
};

/// The most values that a prepared loop may use.
inline constexpr size_t kMaxLoopValues = 32;
/// The most statements that a prepared loop's round may have, with its end and the exit after it.
inline constexpr size_t kMaxLoopStatements = 66;

}  // namespace loom
