/*
 * Follows every path through the steps from the first one, without running them, and works out how
 * many values are on the stack before and after each. `verify` takes steps from a list of pending
 * ones; `check` works out the effect of one step, and `reach` adds those that can follow it. The
 * code is refused if a step would take more than there is, has an unknown operator, leads outside
 * the steps, or can be reached at two different depths. Steps that no path reaches stay unchecked.
 */
#include <cstdlib>

#include "lang/code/program.h"
#include "lang/values/operators.h"

namespace loom {
namespace {

// Not 0, which is a depth that a reached step can have.
constexpr int kUnreached = -1;

/// On the way to the next step.
struct StackEffect {
    // Also the least depth that the step needs.
    int taken;
    int given;
};

// A jump taken on a condition can leave another depth at its target, which `check` deals with.
StackEffect stackEffect(const Step& step) {
    using enum Opcode;
    switch (step.opcode) {
    case End:
    case Jump: return {0, 0};
    case PushReal:
    case PushText:
    case PushNativeText:
    case PushForeignText:
    case PushSmallInteger:
    case PushInteger:
    case PushSymbol:
    case PushVariable:
    case PushReference:
    case NewList:
    case NewPropertyList: return {0, 1};
    case AndJump:
    case OrJump:
    case JumpIfFalse:
    case Pop: return {1, 0};
    case AssignVariable:
    case Unary:
    case PushIconVariable:
    case PushIconReference: return {1, 1};
    case Binary:
    case DropBelow:
    case Append:
    case ReadElement:
    case Assign: return {2, 1};
    case Compare: return {2, 2};
    case AddProperty:
    case WriteElement:
    case StepInList: return {3, 1};
    case StepElementInList: return {4, 1};
    case Call: return {step.argument, 1};
    // The sign does not change the count: 1 and -1 both take one value and give two.
    case Duplicate: return {std::abs(step.argument), 2 * std::abs(step.argument)};
    }
    return {0, 0};
}

template <typename... Operator>
bool isOneOf(int argument, Operator... operators) {
    return ((argument == raw(operators)) || ...);
}

bool operatorIsKnown(const Step& step) {
    switch (step.opcode) {
    case Opcode::Unary:
        return isOneOf(step.argument, UnaryOperator::Plus, UnaryOperator::Negate, UnaryOperator::Not);
    case Opcode::Compare:
        // A range test, which needs the relations to be numbered without gaps.
        return step.argument >= raw(Relation::Equal) && step.argument <= raw(Relation::NotEqual);
    case Opcode::Binary: {
        using enum BinaryOperator;
        return isOneOf(step.argument, Multiply, Divide, Add, Subtract, Concatenate, Power);
    }
    default: return true;
    }
}

class Verifier {
public:
    // Clears depths left by an earlier run, since `reach` would take them for its own.
    explicit Verifier(std::vector<Step>& steps) : steps_(steps) {
        for (Step& step : steps_) step.depth = kUnreached;
    }

    // Comes to an end even with loops, because `reach` queues a step only the first time. Without
    // any steps the first call already fails.
    bool verify() {
        if (!reach(0, 0)) return false;
        while (!unchecked_.empty()) {
            const int index = unchecked_.back();
            unchecked_.pop_back();
            if (!check(index)) return false;
        }
        return true;
    }

private:
    bool reach(int index, int depth) {
        if (index < 0 || size_t(index) >= steps_.size()) return false;
        // Paths that meet must agree: a loop's head first reached at depth 2 cannot be jumped back
        // to at depth 3.
        if (steps_[index].depth != kUnreached) return steps_[index].depth == depth;
        steps_[index].depth = depth;
        unchecked_.push_back(index);
        return true;
    }

    bool check(int index) {
        Step& step = steps_[index];
        const StackEffect effect = stackEffect(step);
        if (effect.taken > step.depth || !operatorIsKnown(step)) return false;
        step.depthAfter = step.depth - effect.taken + effect.given;

        if (operandKind(step.opcode) == OperandKind::JumpTarget) {
            // These two keep the condition on the stack when they jump and drop it when they go
            // on. From depth 3, the target starts at 3 and the next step at 2.
            const bool keepsCondition = step.opcode == Opcode::AndJump || step.opcode == Opcode::OrJump;
            if (!reach(step.argument, keepsCondition ? step.depth : step.depthAfter)) return false;
        }
        // Any other step needs a successor, so code whose last step is neither of these is
        // refused.
        return step.opcode == Opcode::End || step.opcode == Opcode::Jump || reach(index + 1, step.depthAfter);
    }

    std::vector<Step>& steps_;
    // Steps whose depth is set but whose effect is still to be checked.
    std::vector<int> unchecked_;
};

}  // namespace

bool verifySteps(std::vector<Step>& steps) { return Verifier(steps).verify(); }

}  // namespace loom
