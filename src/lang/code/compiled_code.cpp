/*
 * Turns a stored block into the program that the interpreter runs. The layout check comes first,
 * so decoding can read pool operands without testing each read; the decoded steps are then
 * verified, and only after that marked for the quick or the plain way. Once wrapped, the program
 * is shared as const.
 */
#include "lang/code/compiled_code.h"

#include "lang/code/code_layout.h"
#include "lang/code/place_keys.h"
#include "lang/code/program.h"
#include "lang/values/operators.h"

namespace loom {
namespace {

/// Asks the relation of each order once, so that comparing integers needs no jump on the relation.
HeldOrders heldOrders(Relation relation) {
    HeldOrders held = 0;
    // Zero against 1, 0 and -1 gives less, equal and greater. A relation like "at most" holds for
    // the first two, so two bits are set.
    for (const int32_t right : {1, 0, -1})
        if (relationHolds(relation, 0 <=> right)) held |= orderBit(0, right);
    return held;
}

Step decode(StoredInstruction instruction, ByteView block) {
    Step step;
    step.opcode = instruction.opcode;
    ByteReader pool = readAt(block, instruction.poolOffset());
    switch (operandKind(instruction.opcode)) {
    case OperandKind::PoolReal: step.operand = pool.f64(); break;
    case OperandKind::PoolInteger: step.operand = pool.i32(); break;
    case OperandKind::PoolVariable: {
        const VariableRef variable = readVariableRef(pool);
        step.operand = Value(variable);
        step.variable = placeKeyOf(variable);
        break;
    }
    case OperandKind::PoolText:
        // A symbol is interned while loading, so its step holds the symbol and not the text.
        step.operand = step.opcode == Opcode::PushSymbol ? Value(symIntern(pool.text())) : Value(pool.text());
        break;
    case OperandKind::PoolCall:
        // The reader moves on with each read, so the count of arguments must be taken before the
        // function's number.
        step.argument = pool.u16();
        step.function = FunctionId(pool.u16());
        step.system = sysfnEntry(step.function);
        break;
    default:
        step.argument = instruction.argument;
        if (step.opcode == Opcode::PushSmallInteger) step.operand = step.argument;
        if (step.opcode == Opcode::Compare) step.holdsFor = heldOrders(Relation(step.argument));
        break;
    }
    return step;
}

}  // namespace

Result<CompiledCode> CompiledCode::load(ByteView stored, CodePaths paths) {
    const std::optional<CodeLayout> layout = readCodeLayout(stored);
    if (!layout) return Error::DamagedFile;

    auto program = std::make_shared<Program>();
    // Only the block's own size is copied; bytes after it in `stored` are dropped.
    program->stored = copyOf(stored.first(layout->size));
    program->steps.reserve(layout->instructions.size());
    for (const StoredInstruction instruction : layout->instructions)
        program->steps.push_back(decode(instruction, stored));
    if (!verifySteps(program->steps)) return Error::DamagedFile;
    if (paths == CodePaths::Plain) {
        markPlainSteps(program->steps);
    } else {
        markShortcuts(program->steps);
        // This must follow markShortcuts: it finds loops by the shortcuts of their jumps, and
        // changes some of these to JumpToRounds.
        prepareCountingLoops(*program);
    }
    program->deepest = deepestOf(program->steps);
    return CompiledCode(std::move(program));
}

ByteView CompiledCode::bytes() const { return program_->stored; }

}  // namespace loom
