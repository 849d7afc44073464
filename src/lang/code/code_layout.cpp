/*
 * Splits a stored code block into instructions and tokens, and refuses it at the first part that
 * does not fit. The header is checked first, since the later reads and the instruction count rest
 * on its offsets.
 */
#include "lang/code/code_layout.h"

namespace loom {
namespace {

/// `pool` is the block up to its instructions.
bool operandIsSound(StoredInstruction instruction, ByteView pool) {
    ByteReader operand = readAt(pool, instruction.poolOffset());
    switch (operandKind(instruction.opcode)) {
    case OperandKind::InvalidOpcode: return false;
    case OperandKind::None:
    case OperandKind::Number:
    case OperandKind::JumpTarget: return true;
    case OperandKind::PoolReal: operand.f64(); break;
    case OperandKind::PoolInteger:
    case OperandKind::PoolCall: operand.u32(); break;
    case OperandKind::PoolText: operand.text(); break;
    case OperandKind::PoolVariable: readVariableRef(operand); break;
    }
    // The pool view ends where the instructions start, so an operand that runs into them fails the
    // read. An offset below 6 would take header bytes for a constant.
    return operand.ok() && instruction.poolOffset() >= kCodeHeaderSize;
}

bool readTokens(ByteReader& in, std::vector<StoredToken>& tokens) {
    for (;;) {
        // The payload follows the token's first byte: a token at 40 has its payload at 41.
        const size_t payloadOffset = in.position() + 1;
        std::optional<Token> token = readToken(in);
        if (!token) return false;
        if (token->kind == TokenKind::EndOfText) return true;
        tokens.push_back({std::move(*token), payloadOffset});
    }
}

}  // namespace

std::optional<CodeLayout> readCodeLayout(ByteView block, ByteOrder order) {
    CodeLayout layout;
    ByteReader header(block, order);
    layout.size = header.u16();
    layout.instructionStart = header.u16() * kInstructionSize;
    const size_t tokenStart = header.u16();
    // Without tokens the instructions run to the end of the block.
    const size_t instructionEnd = tokenStart ? tokenStart : layout.size;
    if (!header.ok() || layout.size > std::min(block.size(), kMaxCodeSize) ||
        layout.instructionStart < kCodeHeaderSize || layout.instructionStart >= instructionEnd ||
        instructionEnd > layout.size)
        return std::nullopt;

    ByteReader in(block.first(layout.size), order);
    in.seek(layout.instructionStart);
    // The checks above keep this difference above zero; instructions from 12 to 32 make 5.
    layout.instructions.resize((instructionEnd - layout.instructionStart) / kInstructionSize);
    for (StoredInstruction& instruction : layout.instructions) {
        // Braces evaluate from left to right, so the opcode is read before the argument.
        instruction = {Opcode(in.u16()), in.i16()};
        if (!operandIsSound(instruction, block.first(layout.instructionStart))) return std::nullopt;
    }
    if (tokenStart && !readTokens(in.seek(tokenStart), layout.tokens)) return std::nullopt;
    return layout;
}

}  // namespace loom
