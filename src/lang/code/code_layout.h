#pragma once

// Where things lie in a stored code block:
//
//     u16 size of the block, u16 start of the instructions in units of 4 bytes, u16 start of the tokens
//     (0: it keeps none); the constant pool; instructions of u16 opcode and i16 argument; the tokens.

#include <optional>
#include <vector>

#include "lang/code/opcode.h"
#include "lang/code/token.h"

namespace loom {

inline constexpr size_t kCodeHeaderSize = 6;
inline constexpr size_t kInstructionSize = 4;
inline constexpr size_t kMaxCodeSize = 65488;
/// In a call's pool entry, the function's number comes after the count of arguments.
inline constexpr size_t kCallFunctionOffset = 2;

struct StoredInstruction {
    Opcode opcode;
    int16_t argument;

    size_t poolOffset() const { return uint16_t(argument); }
};

struct StoredToken : Token {
    size_t payloadOffset = 0;  ///< In the block.
};

/// A block whose parts lie within it: every opcode is known, every pool operand lies in the pool and the
/// tokens are whole. Jumps and the stack are not looked at.
struct CodeLayout {
    size_t size = 0;
    size_t instructionStart = 0;
    std::vector<StoredInstruction> instructions;
    std::vector<StoredToken> tokens;  ///< Without the end mark.
};

/// Nothing when the block is not like that.
std::optional<CodeLayout> readCodeLayout(ByteView block, ByteOrder order = ByteOrder::Little);

}  // namespace loom
