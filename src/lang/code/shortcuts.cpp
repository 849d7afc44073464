/*
 * Picks for each step the quick way that can start there, by comparing the opcodes from that step
 * on with known patterns. `markShortcuts` walks the steps in order, stores the result of
 * `shortcutAt` in each, and takes from `coveredSteps` how many steps it stands for, to note how
 * deep the stack gets within them. No step is removed or merged, so a jump into the middle of a
 * pattern still lands on a step with a shortcut of its own. `markPlainSteps` is the alternative
 * that joins no steps together. Both read `depthAfter`, so the depths must be filled in first, and
 * `deepestOf` comes last, as it also reads `reach`.
 */
#include <algorithm>
#include <span>

#include "lang/code/step_patterns.h"
#include "lang/values/operators.h"

namespace loom {
namespace {

/// A text, a number or a symbol, as it stands in the code.
bool pushesLiteral(std::span<const Step> steps) {
    using enum Opcode;
    return pushesNumber(steps) || beginsWith(steps, {PushText}) || beginsWith(steps, {PushNativeText}) ||
           beginsWith(steps, {PushSymbol});
}

// Neither the amount nor the operator is looked at, so counting by 1 and by -1 both match.
bool countsOn(std::span<const Step> steps) {
    using enum Opcode;
    return beginsWith(steps, {Duplicate, Duplicate, PushSmallInteger, Binary, Assign}) &&
           steps[0].argument == 1 && steps[1].argument == -1;
}

/// The head of a `repeat with` that steps through a list into a variable: the position counted on, and
/// the element there assigned or the loop left.
bool stepsThroughList(std::span<const Step> steps) {
    using enum Opcode;
    return beginsWith(steps, {PushSmallInteger, Binary, Duplicate, PushVariable, StepInList, JumpIfFalse}) &&
           steps[0].operand.isInteger() && steps[0].operand.integer() == 1 &&
           BinaryOperator(steps[1].argument) == BinaryOperator::Add && steps[2].argument == 2;
}

/// Whether the steps `offset` after `index` compare, and branch forward on the outcome. A jump backward
/// must go the long way, which watches for Ctrl+Break.
bool branchesForward(std::span<const Step> all, int index, size_t offset) {
    using enum Opcode;
    // The offset may point past the last step, where `subspan` must not start. With 10 steps,
    // index 8 and offset 6, the start is held at 10, which gives an empty span that matches
    // nothing.
    const std::span<const Step> steps = all.subspan(std::min(size_t(index) + offset, all.size()));
    // The branch is the third step of the pattern, and its target must lie after it. With index 10
    // and offset 6 it is step 18, so its target must be 19 or more.
    return beginsWith(steps, {Compare, DropBelow, JumpIfFalse}) &&
           steps[2].argument > index + int(offset) + 2;
}

/// The head of a counting loop whose limit is a number, a variable, the count of a list in a variable or
/// arithmetic on numbers and variables, which a jump back may go through.
bool countsToNumberOrVariable(std::span<const Step> all, int head) {
    const Step& step = all[size_t(head)];
    if (step.shortcut == Shortcut::CountOnToLiteral) return true;
    const std::span<const Step> limit = all.subspan(size_t(head) + 5);
    if (step.shortcut != Shortcut::CountOn) return false;
    // Each offset is the five steps of the counting plus the length of the limit: two steps for
    // the count of a list, three for a calculation, one for a variable.
    if (pushesCountOfVariable(limit)) return branchesForward(all, head, 7);
    if (calculatesOnNumbersOrVariables(limit)) return branchesForward(all, head, 8);
    return beginsWith(limit, {Opcode::PushVariable}) && branchesForward(all, head, 6);
}

// The first match wins, and `beginsWith` looks only at a prefix, so a longer pattern has to be
// tried before a shorter one that it starts with. The order within a condition matters as well:
// each `subspan` is taken only after the steps before it have matched, which keeps its start
// within the steps.
Shortcut shortcutAt(std::span<const Step> all, int index) {
    using enum Opcode;
    const std::span<const Step> steps = all.subspan(index);
    const auto branchesForwardAt = [&](size_t offset) { return branchesForward(all, index, offset); };
    // Five steps of counting, one number and three steps of comparing and branching make the 9
    // that `coveredSteps` gives.
    if (countsOn(steps) && pushesNumber(steps.subspan(5)) && branchesForwardAt(6))
        return Shortcut::CountOnToLiteral;
    // Takes the counting loops whose limit is no plain number. `countsToNumberOrVariable` later
    // looks at what follows these five steps.
    if (countsOn(steps)) return Shortcut::CountOn;
    if (beginsWith(steps, {PushVariable}) && pushesNumber(steps.subspan(1)) && branchesForwardAt(2))
        return Shortcut::CompareVariableWithLiteralAndBranch;
    if (pushesNumber(steps) && branchesForwardAt(1)) return Shortcut::CompareWithLiteralAndBranch;
    if (branchesForwardAt(0)) return Shortcut::CompareAndBranch;
    // Has to come before `ArithmeticWithLiteral`, whose two opcodes also begin this pattern.
    if (stepsThroughList(steps)) return Shortcut::StepThroughList;
    if (beginsWith(steps, {PushSmallInteger, Binary})) return Shortcut::ArithmeticWithLiteral;
    if (beginsWith(steps, {PushVariable, PushSmallInteger, Binary})) return Shortcut::PushVariableWithLiteral;
    if (beginsWith(steps, {PushVariable, Binary})) return Shortcut::ArithmeticWithVariable;
    // The operator is left open, so a concatenation matches too, unlike in
    // `calculatesOnNumbersOrVariables`.
    if (beginsWith(steps, {PushReference}) && pushesNumberOrVariable(steps.subspan(1)) &&
        pushesNumberOrVariable(steps.subspan(2)) && beginsWith(steps.subspan(3), {Binary, Assign, Pop}))
        return Shortcut::AssignCalculation;
    if (beginsWith(steps, {PushReference, PushVariable})) return Shortcut::PushReferenceAndVariable;
    if (beginsWith(steps, {PushReference}) && pushesLiteral(steps.subspan(1)) &&
        beginsWith(steps.subspan(2), {Assign, Pop}))
        return Shortcut::AssignLiteral;
    // The `Call` is only looked at: the shortcut covers the three pushes, and the call keeps its
    // own shortcut. `PushTwoVariables` below treats its call in the same way.
    if (beginsWith(steps, {PushReference}) && pushesLiteral(steps.subspan(1)) &&
        beginsWith(steps.subspan(2), {PushVariable, Call}))
        return Shortcut::PushReferenceLiteralAndVariable;
    if (beginsWith(steps, {PushReference}) && pushesLiteral(steps.subspan(1)))
        return Shortcut::PushReferenceAndLiteral;
    if (beginsWith(steps, {PushVariable, PushVariable, ReadElement})) return Shortcut::ElementOfVariables;
    if (beginsWith(steps, {PushVariable, PushVariable, Call})) return Shortcut::PushTwoVariables;
    // For a call, `argument` is the number of values that it takes. `system` is tested first
    // because it may be null.
    if (beginsWith(steps, {Call, Pop}) && steps[0].system && steps[0].system->id == SysFn::AddLinear &&
        steps[0].argument == 2)
        return Shortcut::AppendAndPop;
    if (beginsWith(steps, {Call}) && steps[0].system && steps[0].system->id == SysFn::ListCount &&
        steps[0].argument == 1)
        return Shortcut::CountOfList;
    if (beginsWith(steps, {Call}) && steps[0].system && steps[0].system->id == SysFn::CallScriptIcon)
        return Shortcut::CallScriptIcon;
    if (beginsWith(steps, {Assign, Pop})) return Shortcut::AssignAndPop;
    if (beginsWith(steps, {WriteElement, Pop})) return Shortcut::WriteElementAndPop;
    // The head of a counting loop lies before its jump back, so its shortcut is known. A step that no path
    // reaches is not verified, so its target may lie anywhere.
    if (beginsWith(steps, {Jump}) && steps[0].argument >= 0 && steps[0].argument <= index &&
        countsToNumberOrVariable(all, steps[0].argument) &&
        all[size_t(steps[0].argument)].depth == steps[0].depth)
        return Shortcut::JumpToCountOn;

    // No longer pattern fits, so the step gets a shortcut for itself alone, or `None` when its
    // opcode has none.
    switch (steps.front().opcode) {
    case PushReal:
    case PushText:
    case PushNativeText:
    case PushSmallInteger:
    case PushInteger:
    case PushSymbol:
    case PushReference: return Shortcut::PushOperand;
    case PushVariable: return Shortcut::PushVariable;
    case Binary: return Shortcut::Arithmetic;
    case Assign: return Shortcut::Assign;
    case Pop: return Shortcut::Pop;
    case Jump: return Shortcut::Jump;
    case ReadElement: return Shortcut::ReadElement;
    case WriteElement: return Shortcut::WriteElement;
    default: return Shortcut::None;
    }
}

}  // namespace

// Counts the step that carries the shortcut too. The number must not exceed what `shortcutAt`
// matched, or the span that `markShortcuts` takes would run past the last step. `JumpToCountOn`
// falls under the default: it covers just the jump, and the depth of the loop's head is added
// separately.
int coveredSteps(Shortcut shortcut) {
    switch (shortcut) {
    case Shortcut::ArithmeticWithLiteral:
    case Shortcut::AssignAndPop:
    case Shortcut::WriteElementAndPop:
    case Shortcut::AppendAndPop:
    case Shortcut::ArithmeticWithVariable:
    case Shortcut::PushReferenceAndVariable:
    case Shortcut::PushTwoVariables:
    case Shortcut::PushReferenceAndLiteral: return 2;
    case Shortcut::CompareAndBranch:
    case Shortcut::PushReferenceLiteralAndVariable:
    case Shortcut::PushVariableWithLiteral:
    case Shortcut::ElementOfVariables: return 3;
    case Shortcut::CompareWithLiteralAndBranch:
    case Shortcut::AssignLiteral: return 4;
    case Shortcut::CountOn:
    case Shortcut::CompareVariableWithLiteralAndBranch: return 5;
    case Shortcut::AssignCalculation:
    case Shortcut::StepThroughList: return 6;
    case Shortcut::CountOnToLiteral: return 9;
    default: return 1;
    }
}

// Goes from the first step to the last, because a jump back reads the shortcut and the `reach` of
// the loop's head, which must have been set by then.
void markShortcuts(std::vector<Step>& steps) {
    for (size_t index = 0; index < steps.size(); ++index) {
        Step& step = steps[index];
        step.shortcut = shortcutAt(steps, int(index));
        const auto covered = std::span(steps).subspan(index, size_t(coveredSteps(step.shortcut)));
        // The deepest point can lie inside the covered steps. An `AssignCalculation` that starts
        // at depth 0 goes through 1, 2, 3, 2, 1 and 0, so its `reach` is 3, though its first step
        // alone ends at 1.
        step.reach = std::ranges::max(covered, {}, &Step::depthAfter).depthAfter;
        // This shortcut also goes through the head of the loop, so it needs at least as much room
        // as the head does.
        if (step.shortcut == Shortcut::JumpToCountOn)
            step.reach = std::max(step.reach, steps[size_t(step.argument)].reach);
    }
}

// Replaces what `markShortcuts` would set. Each step stands for itself, so its `reach` is simply
// its own `depthAfter`, and a variable's push gets `None` here.
void markPlainSteps(std::vector<Step>& steps) {
    for (Step& step : steps) {
        switch (step.opcode) {
        case Opcode::PushReal:
        case Opcode::PushText:
        case Opcode::PushNativeText:
        case Opcode::PushSmallInteger:
        case Opcode::PushInteger:
        case Opcode::PushSymbol:
        case Opcode::PushReference: step.shortcut = Shortcut::PushOperand; break;
        case Opcode::Pop: step.shortcut = Shortcut::Pop; break;
        default: step.shortcut = Shortcut::None; break;
        }
        step.reach = step.depthAfter;
    }
}

// Gives 0 for no steps. Starting at 0 also keeps the negative depth of an unreached step from
// counting.
int deepestOf(const std::vector<Step>& steps) {
    int deepest = 0;
    for (const Step& step : steps) deepest = std::max({deepest, step.depth, step.depthAfter, step.reach});
    return deepest;
}

}  // namespace loom
