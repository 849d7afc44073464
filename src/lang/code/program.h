#pragma once

// Compiled code made ready to run: checked, with its operands taken out of the pool.

#include <vector>

#include "lang/code/counting_loop.h"
#include "lang/code/opcode.h"
#include "lang/functions/function_ids.h"
#include "lang/functions/function_table.h"
#include "lang/values/value.h"
#include "lang/variables/variable_kind.h"

namespace loom {

/// A quick way through a step, or through a common sequence that begins with it, for when the values are
/// numbers and the variables' places are known. When it does not apply, the step is done by itself in full.
enum class Shortcut : uint8_t {
    None,
    PushOperand,
    PushVariable,
    Arithmetic,
    ArithmeticWithLiteral,  ///< PushSmallInteger, Binary
    Assign,
    AssignAndPop,      ///< Assign, Pop
    CompareAndBranch,  ///< Compare, DropBelow, JumpIfFalse forward
    CountOn,           ///< Duplicate 1, Duplicate -1, PushSmallInteger, Binary, Assign
    CountOnToLiteral,  ///< CountOn, then CompareWithLiteralAndBranch
    Pop,
    Jump,           ///< backward only while the keyboard is not due
    JumpToCountOn,  ///< Jump backward to a CountOnToLiteral, or a CountOn up to a variable, and that too
    JumpToRounds,   ///< Jump backward to the test of a prepared `repeat while`, and its rounds
    PushVariableWithLiteral,          ///< PushVariable, PushSmallInteger, Binary
    ArithmeticWithVariable,           ///< PushVariable, Binary
    PushReferenceAndVariable,         ///< PushReference, PushVariable
    AssignLiteral,                    ///< PushReference, a literal pushed, Assign, Pop
    AssignCalculation,                ///< PushReference, two numbers or variables pushed, Binary, Assign, Pop
    PushReferenceAndLiteral,          ///< PushReference, a literal pushed
    PushReferenceLiteralAndVariable,  ///< PushReferenceAndLiteral, PushVariable, as the arguments of a call
    CompareWithLiteralAndBranch,      ///< a number pushed, then CompareAndBranch
    CompareVariableWithLiteralAndBranch,  ///< PushVariable, then CompareWithLiteralAndBranch
    ReadElement,
    ElementOfVariables,  ///< PushVariable, PushVariable, ReadElement
    PushTwoVariables,    ///< PushVariable, PushVariable, as the arguments of a call
    WriteElement,
    WriteElementAndPop,  ///< WriteElement, Pop
    AppendAndPop,        ///< Call of AddLinear with a list and a value, Pop
    CountOfList,         ///< Call of ListCount with one argument
    StepThroughList,  ///< PushSmallInteger 1, Binary Add, Duplicate 2, PushVariable, StepInList, JumpIfFalse
    /// Call of CallScriptIcon, which the run makes itself, straight to its body: a call of code that looks at
    /// the keyboard itself.
    CallScriptIcon,
};

/// How many steps the shortcut goes through when it applies in full.
int coveredSteps(Shortcut shortcut);

/// The orders that a relation holds for, as bits of `orderBit`.
using HeldOrders = uint8_t;

/// Of two integers, the bit of their order: less, equal or greater.
constexpr HeldOrders orderBit(int32_t left, int32_t right) {
    return HeldOrders(1u << (1 + int(left > right) - int(left < right)));
}

struct Step {
    Opcode opcode = Opcode::End;
    Shortcut shortcut = Shortcut::None;
    /// Of a Compare step, when both sides are integers.
    HeldOrders holdsFor = 0;
    /// What `placeKeyOf` makes of the operand, found once so that no quick path decodes it.
    VariableId variable = VariableId::None;
    FunctionId function = FunctionId::None;
    /// Of a Call step, the system function that it names, found once; null for a user-code function.
    const SysFuncEntry* system = nullptr;
    /// A jump's target, an operator, or a count of arguments or of copies.
    int argument = 0;
    /// How many values the run has on the stack before and after the step. These are the same on every
    /// path to it, so the interpreter keeps no stack pointer.
    int depth = 0;
    int depthAfter = 0;
    /// The highest `depthAfter` of the steps that its shortcut goes through.
    int reach = 0;
    /// A literal, or the reference to a variable.
    Value operand;
    /// Of a JumpToCountOn step whose loop is prepared, or a JumpToRounds: the loop's index in the program's
    /// loops.
    int countingLoop = -1;
};

struct Program {
    Bytes stored;
    std::vector<Step> steps;
    /// The most values that a run of the steps can have on the stack at once.
    int deepest = 0;
    std::vector<CountingLoop> loops;
};

/// Sets the depths of the steps. False when a jump leaves the code, a path runs past its end, an operator
/// is unknown, a step lacks its operands or two paths reach a step with different depths.
bool verifySteps(std::vector<Step>& steps);

void markShortcuts(std::vector<Step>& steps);
/// In place of the shortcuts: only the steps that the interpreter does by their shortcut alone keep theirs.
void markPlainSteps(std::vector<Step>& steps);

/// After the shortcuts are set.
void prepareCountingLoops(Program& program);

/// After the depths and shortcuts are set.
int deepestOf(const std::vector<Step>& steps);

}  // namespace loom
