#pragma once

// The instruction set of the stack machine. The numbers are stored in courses.

#include <cstdint>

namespace loom {

/// "Pool" arguments are byte offsets into the code block; jump targets are instruction indexes;
/// operators are `TokenKind`s.
enum class Opcode : uint16_t {
    End = 0,
    PushReal = 1,          ///< pool: a double
    PushText = 2,          ///< pool: a terminated text
    PushSmallInteger = 3,  ///< the argument itself
    PushInteger = 7,       ///< pool: 32 bits
    PushVariable = 8,      ///< pool: a variable reference
    PushReference = 9,     ///< pool: a variable reference
    AssignVariable = 10,   ///< pool: a variable reference; the value stays on the stack
    Unary = 11,            ///< operator
    Binary = 12,           ///< operator
    Compare = 13,          ///< operator; left, right -> left, truth
    Call = 14,             ///< pool: argument count and function number
    DropBelow = 15,        ///< a, b -> b
    AndJump = 16,          ///< false: jumps and leaves 0; true: pops
    OrJump = 17,           ///< true: jumps and leaves 1; false: pops
    JumpIfFalse = 18,
    Jump = 19,
    Pop = 20,
    PushIconVariable = 21,  ///< pool: a variable reference; icon id or title -> value
    PushNativeText = 22,    ///< as `PushText`
    PushForeignText = 23,   ///< as `PushText`, then through the character map
    PushSymbol = 24,        ///< pool: the name
    NewList = 25,
    NewPropertyList = 26,
    Append = 27,             ///< list, value -> list
    AddProperty = 28,        ///< list, name, value -> list
    ReadElement = 29,        ///< list, index -> element
    WriteElement = 30,       ///< list, index, value -> value
    PushIconReference = 31,  ///< pool: a variable reference; icon id or title -> reference
    Assign = 32,             ///< reference, value -> value
    StepInList = 33,         ///< reference, position, list -> whether there was such an element
    StepElementInList = 34,  ///< target list, index, position, list -> the same
    Duplicate = 35,          ///< copies the top abs(n) values; below 0, references become their values
};

/// What an instruction's argument means.
enum class OperandKind {
    None,
    Number,
    JumpTarget,
    PoolReal,
    PoolInteger,
    PoolText,
    PoolVariable,
    PoolCall,
    InvalidOpcode
};

constexpr OperandKind operandKind(Opcode opcode) {
    using enum Opcode;
    switch (opcode) {
    case End:
    case DropBelow:
    case Pop:
    case NewList:
    case NewPropertyList:
    case Append:
    case AddProperty:
    case ReadElement:
    case WriteElement:
    case Assign:
    case StepInList:
    case StepElementInList: return OperandKind::None;
    case PushSmallInteger:
    case Unary:
    case Binary:
    case Compare:
    case Duplicate: return OperandKind::Number;
    case AndJump:
    case OrJump:
    case JumpIfFalse:
    case Jump: return OperandKind::JumpTarget;
    case PushReal: return OperandKind::PoolReal;
    case PushInteger: return OperandKind::PoolInteger;
    case PushText:
    case PushNativeText:
    case PushForeignText:
    case PushSymbol: return OperandKind::PoolText;
    case PushVariable:
    case PushReference:
    case AssignVariable:
    case PushIconVariable:
    case PushIconReference: return OperandKind::PoolVariable;
    case Call: return OperandKind::PoolCall;
    }
    return OperandKind::InvalidOpcode;
}

}  // namespace loom
