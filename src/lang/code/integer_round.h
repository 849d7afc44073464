#pragma once

// A prepared counting loop's round as arithmetic on integers alone, for the rounds in which all of its
// values are integers, besides linear lists that it only reads elements of and appends to: most counting
// loops spend their time there, and there no value needs its kind tested.

#include <cstdint>
#include <span>
#include <vector>

namespace loom {

struct CountingLoop;
struct Step;

/// One statement of the loop's round, at the same index, with the operator as its kind. An Element reads
/// the list `left` at the position `right`, and an Append appends `right` to the list `left`.
struct IntegerStatement {
    enum class Kind : uint8_t {
        Add,
        Subtract,
        Multiply,
        Test,
        Copy,
        Jump,
        Leave,
        EndOfRound,
        Element,
        Append
    };

    Kind kind = Kind::EndOfRound;
    /// As the loop's statement has them: a Copy uses `right` alone, and an Append has no `target`.
    uint8_t target = 0;
    uint8_t left = 0;
    uint8_t right = 0;
    uint8_t holdsFor = 0;
    uint8_t otherwise = 0;
};

struct IntegerRound {
    /// Empty when a round does anything that can make other than an integer of integers.
    std::vector<IntegerStatement> statements;
    /// For each of the loop's variables, whether the round uses it only as a list.
    std::vector<bool> lists;
    /// The count goes on by adding this, and the loop goes on while the relation holds with the loop's
    /// limit.
    int32_t countBy = 0;
    uint8_t holdsFor = 0;
};

/// The loop's round on integers, or an empty one when a statement, the count or a number is of another
/// kind. `steps` are those of the program that holds the loop.
IntegerRound integerRoundOf(const CountingLoop& loop, std::span<const Step> steps);

}  // namespace loom
