#pragma once

// The arithmetic, text and logical operators. On objects they work element by element and give a new one.

#include <cmath>
#include <compare>
#include <limits>

#include "lang/expr_error.h"
#include "lang/values/value.h"

namespace loom {

/// The numbers are those of the operators' tokens, which instructions carry.
enum class UnaryOperator : uint8_t { Plus = 5, Negate = 6, Not = 15 };
enum class BinaryOperator : uint8_t {
    Multiply = 3,
    Divide = 4,
    Add = 5,
    Subtract = 6,
    Concatenate = 35,
    Power = 37
};
enum class Relation : uint8_t {
    Equal = 7,
    Greater = 8,
    Less = 9,
    LessOrEqual = 10,
    GreaterOrEqual = 11,
    NotEqual = 12
};

/// Each replaces its first operand with the result. Integers that would overflow become reals; division
/// and powers always give reals, and division by zero gives infinity. They fail with `OutOfMemory`, or
/// with `TooComplex` for lists nested hundreds deep.
ExprError valueApply(UnaryOperator operation, Value& operand);
ExprError valueApply(BinaryOperator operation, Value& left, const Value& right);

/// False when the operator does not give integers, or the result does not fit one.
inline bool integerArithmetic(BinaryOperator operation, int32_t a, int32_t b, int32_t& result) {
    switch (operation) {
    case BinaryOperator::Add: return !__builtin_add_overflow(a, b, &result);
    case BinaryOperator::Subtract: return !__builtin_sub_overflow(a, b, &result);
    case BinaryOperator::Multiply: return !__builtin_mul_overflow(a, b, &result);
    default: return false;
    }
}

/// For any operator but `Concatenate`.
inline double realArithmetic(BinaryOperator operation, double a, double b) {
    switch (operation) {
    case BinaryOperator::Add: return a + b;
    case BinaryOperator::Subtract: return a - b;
    case BinaryOperator::Multiply: return a * b;
    case BinaryOperator::Divide: return b == 0 ? std::numeric_limits<double>::infinity() : a / b;
    default: return std::pow(a, b);
    }
}

constexpr bool relationHolds(Relation relation, std::partial_ordering order) {
    // As a set of the orders that each relation holds for, so that no jump depends on the relation.
    enum Orders : unsigned { None = 0, Less = 1, Equal = 2, Greater = 4, Unordered = 8 };
    Orders holdsFor = None;
    switch (relation) {
    case Relation::Equal: holdsFor = Equal; break;
    case Relation::Greater: holdsFor = Greater; break;
    case Relation::Less: holdsFor = Less; break;
    case Relation::LessOrEqual: holdsFor = Orders(Less | Equal); break;
    case Relation::GreaterOrEqual: holdsFor = Orders(Greater | Equal); break;
    case Relation::NotEqual: holdsFor = Orders(Less | Greater | Unordered); break;
    }
    const Orders found = order < 0 ? Less : order == 0 ? Equal : order > 0 ? Greater : Unordered;
    return (holdsFor & found) != 0;
}

}  // namespace loom
