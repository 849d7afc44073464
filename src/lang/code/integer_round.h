#pragma once

// A prepared counting loop's round as arithmetic on integers, for the rounds in which all of its values
// are integers, besides linear lists that it only reads elements of, appends to and writes into, and values
// that are reals in every round: most counting loops spend their time there, and there no value needs its
// kind tested.

#include <cstdint>
#include <span>
#include <vector>

namespace loom {

struct CountingLoop;
struct Step;

/// One statement of the loop's round, at the same index, with the operator as its kind. An Element reads
/// the list `left` at the position `right`, an Append appends `right` to the list `left`, and a Write puts
/// `right` into the list `left` at the position `target`.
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
        Append,
        Write,
        // Those on reals, whose sides may be integers read as reals.
        RealArithmetic,
        RealTest,
        RealCopy,
    };

    Kind kind = Kind::EndOfRound;
    /// As the loop's statement has them: a Copy uses `right` alone, an Append has no `target`, and the
    /// `target` of a Write is a value that it reads.
    uint8_t target = 0;
    uint8_t left = 0;
    uint8_t right = 0;
    uint8_t holdsFor = 0;
    uint8_t otherwise = 0;
    /// Of RealArithmetic: the operator. Of those on reals: which sides are integers, as `IntegerSide` bits.
    uint8_t operation = 0;
    uint8_t integerSides = 0;
};

/// Whether the statement reads, appends to or writes into the list `left`.
constexpr bool isListStatement(IntegerStatement::Kind kind) {
    using enum IntegerStatement::Kind;
    return kind == Element || kind == Append || kind == Write;
}

enum IntegerSide : uint8_t { kLeftIsInteger = 1, kRightIsInteger = 2 };

struct IntegerRound {
    /// Empty when a round does anything that can make other than an integer of integers, or a real. Those
    /// on reals are found as the rounds start (`placeReals`), all but quotients being on integers here.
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
