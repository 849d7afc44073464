#pragma once

// What the quick ways through steps share: values on the stack and in variables, and where the run is.

#include <memory>

#include "lang/code/program.h"
#include "lang/interpreter/variable_access.h"
#include "lang/values/lists.h"
#include "lang/values/operators.h"
#include "lang/values/value_memory.h"

namespace loom {

class Run;

/// Whether a quick way may append a number to a list itself, as `AddLinear` would, and whether it must
/// announce the change.
struct ListAppending {
    bool inPlace = false;   ///< `AddLinear` has its body, so that a call of it would not fail as unbuilt.
    bool announced = true;  ///< A variable's change may be heard.
};

namespace shortcut {

/// For a slot that owns nothing: one above the top of the stack, or one that holds a number or a reference.
template <typename T>
void overwrite(Value& slot, const T& value) {
    std::construct_at(&slot, value);
}

inline double asReal(const Value& number) { return number.isReal() ? number.real() : number.integer(); }

/// Puts the result of arithmetic on two numbers into `place`, which may be either of them and owns nothing;
/// false, and no change, when they are not both numbers. Not for `Concatenate`.
[[gnu::always_inline]] inline bool calculateNumbers(BinaryOperator operation, const Value& left,
                                                    const Value& right, Value& place) {
    int32_t exact = 0;
    if (left.isInteger() && right.isInteger() &&
        integerArithmetic(operation, left.integer(), right.integer(), exact)) {
        overwrite(place, exact);
        return true;
    }
    if (!left.isNumber() || !right.isNumber()) return false;
    overwrite(place, realArithmetic(operation, asReal(left), asReal(right)));
    return true;
}

/// Combines `right` into `left`; false, and no change, unless it is arithmetic on two numbers or a join
/// that cannot fail.
[[gnu::always_inline]] inline bool calculate(const Step& binary, Value& left, const Value& right) {
    const auto operation = BinaryOperator(binary.argument);
    if (operation != BinaryOperator::Concatenate) return calculateNumbers(operation, left, right, left);
    // Joining anything but lists fails only when there is no room for the longest text.
    if (left.isObject() || right.isObject() || !valueMemoryHasRoom(kMaxScriptText)) return false;
    (void)valueApply(operation, left, right);
    return true;
}

/// Whether the relation holds between two numbers; false, with `holds` unset, unless both are numbers and
/// neither is NaN. `holdsFor` is the relation's orders, for integers.
[[gnu::always_inline]] inline bool compareNumbers(Relation relation, HeldOrders holdsFor, const Value& left,
                                                  const Value& right, bool& holds) {
    if (left.isInteger() && right.isInteger()) {
        holds = (holdsFor & orderBit(left.integer(), right.integer())) != 0;
        return true;
    }
    if (!left.isNumber() || !right.isNumber()) return false;
    const std::partial_ordering order = asReal(left) <=> asReal(right);
    if (order == std::partial_ordering::unordered) return false;
    holds = relationHolds(relation, order);
    return true;
}

/// Assigns what the Binary step makes of the values, when `calculate` can.
[[gnu::always_inline]] inline bool assignCalculated(const Step& binary, Value& place, const Value& left,
                                                    const Value& right) {
    int32_t exact = 0;
    if (left.isInteger() && right.isInteger() && place.isNumber() &&
        integerArithmetic(BinaryOperator(binary.argument), left.integer(), right.integer(), exact)) {
        overwrite(place, exact);
        return true;
    }
    Value result = left;
    if (!calculate(binary, result, right)) return false;
    place = std::move(result);
    return true;
}

/// What `AddLinear(list, number)` does when it appends the number, done here; false, and no change, when
/// it would do anything else.
[[gnu::always_inline]] inline bool appendNumber(ComplexObject& list, const Value& number,
                                                ListAppending appending) {
    return appending.inPlace && list.appendNumber(number, appending.announced);
}

/// The position of the element that the subscript finds; 0 when there is none yet.
inline int existingPosition(const ComplexObject& object, const Value& subscript) {
    if (object.hasProperties()) return object.findName(subscript);
    return subscript.isInteger() && object.valueAt(subscript.integer()) ? subscript.integer() : 0;
}

/// What writing the number at the subscript does where it replaces an element, or where a linear list takes
/// it as its next, done here; false, and no change, where the write would do anything else. Unless
/// `announce`, which may be false only while no variable's change is heard, an append is not announced.
inline bool writeNumber(ComplexObject& object, const Value& subscript, const Value& number, bool announce) {
    if (!number.isNumber()) return false;
    if (const int position = existingPosition(object, subscript)) {
        (void)object.setAt(position, number);
        return true;
    }
    return subscript.isInteger() && subscript.integer() == object.count() + 1 &&
           object.appendNumber(number, announce);
}

/// What the step pushes when it pushes a number, or a variable whose place is known; else null.
inline const Value* pushedValue(const Step& push, const VariableAccess& variables) {
    return push.opcode == Opcode::PushVariable ? variables.readable(push.variable) : &push.operand;
}

}  // namespace shortcut

/// Where the run is.
struct ShortcutContext {
    const Step* first;          ///< The program's first step.
    const CountingLoop* loops;  ///< The program's prepared loops.
    const VariableAccess& variables;
    /// Rounds of loops to go before the keyboard is due. A jump backward counts one; the one that makes it 0
    /// goes the long way.
    int& roundsUntilWatch;
    Run& owner;
};

/// Where a quick way goes on when a call that it made failed the run: an end that answers the failure.
inline const Step kEndOfFailedRun{};

}  // namespace loom
