/*
 * Gathers instructions in a list and constants in a byte pool, then joins them as header, pool,
 * instructions and tokens. Jumps hold instruction indices, while operands in the pool are byte
 * offsets counted from the start of the block.
 */
#include "lang/compiler/emitter.h"

#include "lang/code/code_layout.h"

#include <utility>

namespace loom {

// The returned index lets a caller patch the instruction later, as landHere and replaceOpcode do.
Emitter::Address Emitter::emit(Opcode opcode, int argument) {
    instructions_.push_back({opcode, argument});
    return here() - 1;
}

void Emitter::emitOperator(Opcode opcode, TokenKind operation) { emit(opcode, static_cast<int>(operation)); }

void Emitter::emitJumpTo(Address target) { emit(Opcode::Jump, static_cast<int>(target)); }

void Emitter::emitInteger(int32_t number) {
    // Numbers from -32768 to 32767 fit the 16-bit operand that finish writes; 40000 goes to the
    // pool as four bytes.
    if (std::in_range<int16_t>(number))
        emit(Opcode::PushSmallInteger, number);
    else
        emitWithPoolEntry(Opcode::PushInteger).i32(number);
}

void Emitter::emitReal(double number) { emitWithPoolEntry(Opcode::PushReal).f64(number); }

void Emitter::emitText(Opcode opcode, std::string_view text) { emitWithPoolEntry(opcode).text(text); }

void Emitter::emitVariable(Opcode opcode, VariableRef variable) {
    writeVariableRef(emitWithPoolEntry(opcode), variable);
}

void Emitter::emitCall(FunctionId function, int argumentCount) {
    emitWithPoolEntry(Opcode::Call).u16(argumentCount).u16(raw(function));
}

void Emitter::landHere(Address jump) { instructions_[jump].argument = static_cast<int>(here()); }

void Emitter::replaceOpcode(Address address, Opcode opcode) { instructions_[address].opcode = opcode; }

void Emitter::removeLast() { instructions_.pop_back(); }

// The offset is fixed before the constant is written, so the caller must write it before asking
// for another entry.
ByteWriter& Emitter::emitWithPoolEntry(Opcode opcode) {
    emit(opcode, static_cast<int>(kCodeHeaderSize + pool_.size()));
    return pool_;
}

std::optional<Bytes> Emitter::finish(ByteView tokenStream) {
    emit(Opcode::End);
    while ((kCodeHeaderSize + pool_.size()) % kInstructionSize != 0) pool_.u8(0);

    // The padding above makes this divisible by the instruction size, so the division in the
    // header loses nothing.
    const size_t instructionStart = kCodeHeaderSize + pool_.size();
    const size_t tokenStart = instructionStart + instructions_.size() * kInstructionSize;
    const size_t size = tokenStart + tokenStream.size();
    if (size > kMaxCodeSize) return std::nullopt;

    ByteWriter block;
    block.u16(size).u16(instructionStart / kInstructionSize).u16(tokenStart);
    block.bytes(pool_.view());
    for (const Instruction& instruction : instructions_)
        block.u16(raw(instruction.opcode)).u16(instruction.argument);
    block.bytes(tokenStream);
    return block.take();
}

}  // namespace loom
