#pragma once

// What a sequence of steps does, as the quick ways through them look for it.

#include <algorithm>
#include <initializer_list>
#include <span>

#include "lang/code/program.h"
#include "lang/values/operators.h"

namespace loom {

inline bool beginsWith(std::span<const Step> steps, std::initializer_list<Opcode> opcodes) {
    return steps.size() >= opcodes.size() &&
           std::equal(opcodes.begin(), opcodes.end(), steps.begin(),
                      [](Opcode opcode, const Step& step) { return step.opcode == opcode; });
}

inline bool pushesNumber(std::span<const Step> steps) {
    using enum Opcode;
    return beginsWith(steps, {PushSmallInteger}) || beginsWith(steps, {PushInteger}) ||
           beginsWith(steps, {PushReal});
}

inline bool pushesNumberOrVariable(std::span<const Step> steps) {
    return pushesNumber(steps) || beginsWith(steps, {Opcode::PushVariable});
}

/// Arithmetic on two numbers or variables.
inline bool calculatesOnNumbersOrVariables(std::span<const Step> steps) {
    return pushesNumberOrVariable(steps) && pushesNumberOrVariable(steps.subspan(1)) &&
           beginsWith(steps.subspan(2), {Opcode::Binary}) &&
           BinaryOperator(steps[2].argument) != BinaryOperator::Concatenate;
}

/// `ListCount(v)` of a variable: the commonest limit of a loop that walks a list by its positions.
inline bool pushesCountOfVariable(std::span<const Step> steps) {
    return beginsWith(steps, {Opcode::PushVariable, Opcode::Call}) && steps[1].system &&
           steps[1].system->id == SysFn::ListCount && steps[1].argument == 1;
}

}  // namespace loom
