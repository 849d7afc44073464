#pragma once

// The quick ways through steps. They are in a header so as to become part of the interpreter's loop.

#include <limits>

#include "lang/functions/binding.h"
#include "lang/interpreter/counting_rounds.h"
#include "lang/values/lists.h"

namespace loom {
namespace shortcut {

/// The object that the value is, or that is in the variable that it refers to; null when there is none, or
/// when the variable must be read the long way.
inline const Value* objectIn(const Value& valueOrReference, const VariableAccess& variables) {
    const Value* value =
        valueOrReference.isReference() ? variables.readable(valueOrReference.reference()) : &valueOrReference;
    return value && value->isObject() ? value : nullptr;
}

}  // namespace shortcut

/// When the steps from `next` on assign a literal to a variable and pop it, does that too, if it can.
/// Answers the step to go on with.
inline const Step* literalAssignedOnward(const Step* next, const ShortcutContext& run) {
    if (next->shortcut != Shortcut::AssignLiteral) return next;
    Value* place = run.variables.writable(next->variable);
    if (!place) return next;
    const Value& literal = next[1].operand;
    if (place->isNumber() && literal.isNumber()) {
        shortcut::overwrite(*place, literal);
    } else {
        *place = literal;
    }
    return next + 4;
}

/// Compares as `compareNumbers` does, and then goes on as it, the DropBelow and the JumpIfFalse after it
/// would, into an assignment of a literal too. Null unless both are numbers, and no NaN.
[[gnu::always_inline]] inline const Step* branch(const Step* comparison, const Value& left,
                                                 const Value& right, const ShortcutContext& run) {
    bool holds = false;
    if (!shortcut::compareNumbers(Relation(comparison->argument), comparison->holdsFor, left, right, holds))
        return nullptr;
    return holds ? literalAssignedOnward(comparison + 3, run) : run.first + comparison[2].argument;
}

/// When the steps from `next` on assign the result on top to a variable and pop it, does that too, if it
/// can. Answers the step to go on with.
[[gnu::always_inline]] inline const Step* assignedOnward(const Step* next, Value* top,
                                                         const ShortcutContext& run) {
    if (next->shortcut != Shortcut::AssignAndPop || top->isObject()) return next;
    Value* place = run.variables.writable(top[-1].reference());
    if (!place) return next;
    *place = std::move(*top);
    return next + 2;
}

/// The head of a counting loop, whose shortcut is `head`: counts on, and branches as
/// CompareWithLiteralAndBranch when it ends in one.
[[gnu::always_inline]] inline const Step* countOn(const Step* step, Shortcut head, Value* top,
                                                  const ShortcutContext& run) {
    using namespace shortcut;
    Value* counter = run.variables.writable(top->reference());
    if (!counter || !calculate(step[3], *counter, step[2].operand)) return nullptr;
    if (head == Shortcut::CountOnToLiteral) {
        if (const Step* after = branch(step + 6, *counter, step[5].operand, run)) return after;
    }
    overwrite(top[1], *counter);
    return step + 5;
}

/// Answers the step to go on with; null, with nothing changed, when the shortcut does not apply. `top` is
/// the value on top of the stack.
[[gnu::always_inline]] inline const Step* takeShortcut(const Step* step, Value* top,
                                                       const ShortcutContext& run) {
    using namespace shortcut;
    switch (step->shortcut) {
    case Shortcut::None:
    case Shortcut::CallScriptIcon: return nullptr;
    case Shortcut::PushOperand: overwrite(top[1], step->operand); return step + 1;
    case Shortcut::PushReferenceAndLiteral:
        overwrite(top[1], step->operand);
        overwrite(top[2], step[1].operand);
        return step + 2;
    case Shortcut::PushReferenceLiteralAndVariable: {
        overwrite(top[1], step->operand);
        overwrite(top[2], step[1].operand);
        const Value* value = run.variables.readable(step[2].variable);
        if (!value) return step + 2;
        overwrite(top[3], *value);
        return step + 3;
    }
    case Shortcut::PushVariable:
    case Shortcut::PushVariableWithLiteral: {
        const Value* value = run.variables.readable(step->variable);
        if (!value) return nullptr;
        overwrite(top[1], *value);
        if (step->shortcut == Shortcut::PushVariable) return step + 1;
        return calculate(step[2], top[1], step[1].operand) ? assignedOnward(step + 3, top + 1, run)
                                                           : step + 1;
    }
    case Shortcut::Arithmetic:
        if (!calculate(*step, top[-1], *top)) return nullptr;
        *top = {};
        return assignedOnward(step + 1, top - 1, run);
    case Shortcut::ArithmeticWithLiteral:
        return calculate(step[1], *top, step->operand) ? assignedOnward(step + 2, top, run) : nullptr;
    case Shortcut::ArithmeticWithVariable: {
        const Value* value = run.variables.readable(step->variable);
        if (!value) return nullptr;
        if (calculate(step[1], *top, *value)) return assignedOnward(step + 2, top, run);
        overwrite(top[1], *value);
        return step + 1;
    }
    case Shortcut::Assign:
    case Shortcut::AssignAndPop: {
        Value* place = top->isObject() ? nullptr : run.variables.writable(top[-1].reference());
        if (!place) return nullptr;
        const bool pops = step->shortcut == Shortcut::AssignAndPop;
        if (!pops) overwrite(top[-1], *top);
        *place = std::move(*top);
        return pops ? step + 2 : step + 1;
    }
    case Shortcut::PushTwoVariables: {
        const Value* first = run.variables.readable(step->variable);
        if (!first) return nullptr;
        overwrite(top[1], *first);
        const Value* second = run.variables.readable(step[1].variable);
        if (!second) return step + 1;
        overwrite(top[2], *second);
        return step + 2;
    }
    case Shortcut::PushReferenceAndVariable: {
        overwrite(top[1], step->operand);
        const Value* value = run.variables.readable(step[1].variable);
        if (!value) return step + 1;
        overwrite(top[2], *value);
        return step + 2;
    }
    case Shortcut::AssignLiteral: {
        if (const Step* after = literalAssignedOnward(step, run); after != step) return after;
        overwrite(top[1], step->operand);
        return step + 1;
    }
    case Shortcut::AssignCalculation: {
        const Value* left = pushedValue(step[1], run.variables);
        const Value* right = pushedValue(step[2], run.variables);
        Value* place = run.variables.writable(step->variable);
        if (place && left && right && assignCalculated(step[3], *place, *left, *right)) return step + 6;
        overwrite(top[1], step->operand);
        return step + 1;
    }
    case Shortcut::CompareAndBranch: return branch(step, top[-1], *top, run);
    case Shortcut::CompareWithLiteralAndBranch: {
        if (const Step* after = branch(step + 1, *top, step->operand, run)) return after;
        // The long way has no step for every kind of literal.
        overwrite(top[1], step->operand);
        return step + 1;
    }
    case Shortcut::CompareVariableWithLiteralAndBranch: {
        const Value* value = run.variables.readable(step->variable);
        if (!value) return nullptr;
        if (const Step* after = branch(step + 2, *value, step[1].operand, run)) return after;
        overwrite(top[1], *value);
        return step + 1;
    }
    case Shortcut::Jump: {
        const Step* target = run.first + step->argument;
        if (target <= step && --run.roundsUntilWatch <= 0) return ++run.roundsUntilWatch, nullptr;
        return target;
    }
    case Shortcut::JumpToCountOn: {
        // A jump backward, to a head at the same depth; when its shortcut does not apply, the head goes on
        // by itself.
        if (--run.roundsUntilWatch <= 0) return ++run.roundsUntilWatch, nullptr;
        if (step->countingLoop >= 0) {
            if (const Step* after = runCountingLoop(run.loops[step->countingLoop], top, run)) return after;
        }
        const Step* head = run.first + step->argument;
        const Step* after = countOn(head, head->shortcut, top, run);
        return after ? after : head;
    }
    case Shortcut::JumpToRounds: {
        if (--run.roundsUntilWatch <= 0) return ++run.roundsUntilWatch, nullptr;
        if (const Step* after = runCountingLoop(run.loops[step->countingLoop], top, run)) return after;
        return run.first + step->argument;
    }
    case Shortcut::CountOn:
    case Shortcut::CountOnToLiteral: return countOn(step, step->shortcut, top, run);
    case Shortcut::Pop: *top = {}; return step + 1;
    case Shortcut::ReadElement: {
        const Value* container = objectIn(top[-1], run.variables);
        if (!container) return nullptr;
        const Value* element = valueElement(*container, *top);
        top[-1] = element ? *element : Value();
        *top = {};
        return step + 1;
    }
    case Shortcut::ElementOfVariables: {
        const Value* container = run.variables.readable(step->variable);
        if (!container) return nullptr;
        const Value* subscript = run.variables.readable(step[1].variable);
        if (!subscript || !container->isObject()) {
            overwrite(top[1], *container);
            return step + 1;
        }
        const Value* element = valueElement(*container, *subscript);
        overwrite(top[1], element ? *element : Value());
        return step + 3;
    }
    case Shortcut::AppendAndPop:
        // What the function's body does with a linear list, whose result the Pop drops, without the call.
        if (!top[-1].isLinearList() || !sysfnIsBound(SysFn::AddLinear)) return nullptr;
        (void)ComplexObject::of(top[-1]).add(std::move(*top));
        *top = {};
        top[-1] = {};
        return step + 2;
    case Shortcut::CountOfList:
        // What the function's body answers for an object, whose place the count takes, without the call.
        if (!top->isObject() || !sysfnIsBound(SysFn::ListCount)) return nullptr;
        *top = ComplexObject::of(*top).count();
        return assignedOnward(step + 1, top, run);
    case Shortcut::StepThroughList: {
        // The target's reference lies under the position; the end of the list, and an element that is an
        // object, go the long way.
        const Value* list = run.variables.readable(step[3].variable);
        if (!list || !top[-1].isReference() || !top->isInteger() ||
            top->integer() == std::numeric_limits<int32_t>::max())
            return nullptr;
        const Value* element = valueElement(*list, top->integer() + 1);
        Value* place =
            element && !element->isObject() ? run.variables.writable(top[-1].reference()) : nullptr;
        if (!place) return nullptr;
        *place = *element;
        overwrite(*top, top->integer() + 1);
        return step + 6;
    }
    case Shortcut::WriteElement:
    case Shortcut::WriteElementAndPop: {
        const Value* container = objectIn(top[-2], run.variables);
        if (!container || !writeNumber(*container->object(), top[-1], *top, true)) return nullptr;
        top[-1] = {};
        if (step->shortcut == Shortcut::WriteElementAndPop) {
            top[-2] = {};
            return step + 2;
        }
        top[-2] = *top;
        return step + 1;
    }
    }
    return nullptr;
}

}  // namespace loom
