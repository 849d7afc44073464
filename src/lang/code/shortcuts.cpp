#include <algorithm>
#include <span>

#include "lang/code/program.h"

namespace loom {
namespace {

bool beginsWith(std::span<const Step> steps, std::initializer_list<Opcode> opcodes) {
    return steps.size() >= opcodes.size() &&
           std::equal(opcodes.begin(), opcodes.end(), steps.begin(),
                      [](Opcode opcode, const Step& step) { return step.opcode == opcode; });
}

Shortcut shortcutAt(std::span<const Step> all, int index) {
    using enum Opcode;
    const std::span<const Step> steps = all.subspan(index);
    if (beginsWith(steps, {PushSmallInteger, Binary})) return Shortcut::ArithmeticWithLiteral;
    if (beginsWith(steps, {Assign, Pop})) return Shortcut::AssignAndPop;
    // A jump backward must go the long way, which watches for Ctrl+Break.
    if (beginsWith(steps, {Compare, DropBelow, JumpIfFalse}) && steps[2].argument > index + 2)
        return Shortcut::CompareAndBranch;
    if (beginsWith(steps, {Duplicate, Duplicate, PushSmallInteger, Binary, Assign}) &&
        steps[0].argument == 1 && steps[1].argument == -1)
        return Shortcut::CountOn;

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
    default: return Shortcut::None;
    }
}

}  // namespace

void markShortcuts(std::vector<Step>& steps) {
    for (size_t index = 0; index < steps.size(); ++index)
        steps[index].shortcut = shortcutAt(steps, int(index));
}

}  // namespace loom
