#pragma once

// Collects instructions and constants, and lays them out as a code block.

#include "lang/code/opcode.h"
#include "lang/code/token.h"

#include <optional>
#include <vector>

namespace loom {

class Emitter {
public:
    /// The index of an instruction.
    using Address = size_t;

    /// Where the next instruction will be.
    Address here() const { return instructions_.size(); }

    Address emit(Opcode opcode, int argument = 0);
    void emitOperator(Opcode opcode, TokenKind operation);
    void emitJumpTo(Address target);
    void emitInteger(int32_t number);
    void emitReal(double number);
    void emitText(Opcode opcode, std::string_view text);
    void emitVariable(Opcode opcode, VariableRef variable);
    void emitCall(FunctionId function, int argumentCount);

    /// Makes an earlier jump lead to the next instruction.
    void landHere(Address jump);
    void replaceOpcode(Address address, Opcode opcode);
    void removeLast();

    /// The whole block with the stored tokens at its end; nothing when it would be too large.
    std::optional<Bytes> finish(ByteView tokenStream);

private:
    struct Instruction {
        Opcode opcode;
        int argument;
    };

    /// Emits an instruction whose operand is what the caller writes to the pool next.
    ByteWriter& emitWithPoolEntry(Opcode opcode);

    ByteWriter pool_;
    std::vector<Instruction> instructions_;
};

}  // namespace loom
