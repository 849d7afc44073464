#pragma once

// The quick ways through steps. They are in a header so as to become part of the interpreter's loop.

#include <memory>

#include "lang/code/program.h"
#include "lang/interpreter/variable_access.h"
#include "lang/values/operators.h"

namespace loom {
namespace shortcut {

/// For a slot that owns nothing: one above the top of the stack, or one that holds a number or a reference.
template <typename T>
void overwrite(Value& slot, const T& value) {
    std::construct_at(&slot, value);
}

inline double asReal(const Value& number) { return number.isReal() ? number.real() : number.integer(); }

/// Combines `right` into `left`; false, and no change, unless it is arithmetic on two numbers.
[[gnu::always_inline]] inline bool calculate(const Step& binary, Value& left, const Value& right) {
    const auto operation = BinaryOperator(binary.argument);
    int32_t exact = 0;
    if (left.isInteger() && right.isInteger() &&
        integerArithmetic(operation, left.integer(), right.integer(), exact)) {
        overwrite(left, exact);
        return true;
    }
    if (!left.isNumber() || !right.isNumber() || operation == BinaryOperator::Concatenate) return false;
    overwrite(left, realArithmetic(operation, asReal(left), asReal(right)));
    return true;
}

/// Unordered unless both are numbers, and no NaN.
inline std::partial_ordering compare(const Value& left, const Value& right) {
    if (left.isInteger() && right.isInteger()) return left.integer() <=> right.integer();
    return left.isNumber() && right.isNumber() ? asReal(left) <=> asReal(right)
                                               : std::partial_ordering::unordered;
}

}  // namespace shortcut

/// Answers the step to go on with; null, with nothing changed, when the shortcut does not apply. `first` is
/// the program's first step, and `top` the value on top of the stack.
[[gnu::always_inline]] inline const Step* takeShortcut(const Step* step, const Step* first, Value* top,
                                                       const VariableAccess& variables) {
    using namespace shortcut;
    switch (step->shortcut) {
    case Shortcut::None: return nullptr;
    case Shortcut::PushOperand: overwrite(top[1], step->operand); return step + 1;
    case Shortcut::PushVariable: {
        const Value* value = variables.readable(step->operand.reference());
        if (!value) return nullptr;
        overwrite(top[1], *value);
        return step + 1;
    }
    case Shortcut::Arithmetic: return calculate(*step, top[-1], *top) ? step + 1 : nullptr;
    case Shortcut::ArithmeticWithLiteral: return calculate(step[1], *top, step->operand) ? step + 2 : nullptr;
    case Shortcut::Assign:
    case Shortcut::AssignAndPop: {
        Value* place = top->isObject() ? nullptr : variables.writable(top[-1].reference());
        if (!place) return nullptr;
        const bool pops = step->shortcut == Shortcut::AssignAndPop;
        if (!pops) overwrite(top[-1], *top);
        *place = std::move(*top);
        return pops ? step + 2 : step + 1;
    }
    case Shortcut::CompareAndBranch: {
        const std::partial_ordering order = compare(top[-1], *top);
        if (order == std::partial_ordering::unordered) return nullptr;
        return relationHolds(Relation(step->argument), order) ? step + 3 : first + step[2].argument;
    }
    case Shortcut::CountOn: {
        Value* counter = variables.writable(top->reference());
        if (!counter || !calculate(step[3], *counter, step[2].operand)) return nullptr;
        overwrite(top[1], *counter);
        return step + 5;
    }
    case Shortcut::Pop: *top = {}; return step + 1;
    }
    return nullptr;
}

}  // namespace loom
