/*
 * Finds the places in a stored block that name variables and functions, and overwrites them there
 * or swaps their bytes. Each public function first gets a checked layout, and takes its offsets
 * from that. Walking gathers all sites before it calls the visitor; a new reference takes the room
 * of the old one, so the offsets stay good.
 */
#include "lang/code/code_walker.h"

#include "lang/code/code_layout.h"

namespace loom {
namespace {

constexpr size_t kVariableRefWords = 3;
constexpr size_t kCallWords = 2;

/// A reference, and where in the block it is stored.
struct Site {
    size_t offset;
    CodeReference reference;
};

std::vector<Site> instructionSites(const CodeLayout& layout, ByteView code) {
    std::vector<Site> sites;
    for (const StoredInstruction instruction : layout.instructions) {
        const OperandKind kind = operandKind(instruction.opcode);
        if (kind == OperandKind::PoolVariable) {
            ByteReader in = readAt(code, instruction.poolOffset());
            sites.push_back({instruction.poolOffset(), readVariableRef(in)});
        } else if (kind == OperandKind::PoolCall) {
            // The count of arguments comes first: for a pool entry at 8 the function's number is
            // at 10.
            const size_t offset = instruction.poolOffset() + kCallFunctionOffset;
            sites.push_back({offset, FunctionId(readAt(code, offset).u16())});
        }
    }
    return sites;
}

std::vector<Site> tokenSites(const CodeLayout& layout) {
    std::vector<Site> sites;
    for (const StoredToken& token : layout.tokens) {
        if (token.kind == TokenKind::Variable) sites.push_back({token.payloadOffset, token.variable});
        if (token.kind == TokenKind::Function) sites.push_back({token.payloadOffset, token.function});
    }
    return sites;
}

CodeWalk visitSites(const std::vector<Site>& sites, ByteSpan code,
                    const std::function<bool(CodeReference&)>& visit) {
    CodeWalk walk;
    for (const Site& site : sites) {
        // The visitor gets a copy of the reference as it was before the walk, even if an earlier
        // site at the same offset has been rewritten.
        CodeReference reference = site.reference;
        // Stopping undoes nothing: what was stored before stays, and `changed` still tells of it.
        if (!visit(reference)) return walk;
        // A variable can't become a function or the reverse, as the opcode or token kind stays;
        // such an answer is ignored and does not count as a change.
        if (reference == site.reference || reference.index() != site.reference.index()) continue;

        ByteWriter out = writeAt(code, site.offset);
        if (const auto* variable = std::get_if<VariableRef>(&reference)) {
            writeVariableRef(out, *variable);
        } else {
            out.u16(raw(std::get<FunctionId>(reference)));
        }
        walk.changed = true;
    }
    walk.completed = true;
    return walk;
}

void swapOperand(StoredInstruction instruction, Swapper& code) {
    switch (operandKind(instruction.opcode)) {
    case OperandKind::PoolReal: code.seek(instruction.poolOffset()).real(); break;
    case OperandKind::PoolInteger: code.seek(instruction.poolOffset()).longs(); break;
    case OperandKind::PoolVariable: code.seek(instruction.poolOffset()).shorts(kVariableRefWords); break;
    case OperandKind::PoolCall: code.seek(instruction.poolOffset()).shorts(kCallWords); break;
    // Numbers and jump targets lie in the instruction itself, which exprSwapCode has already
    // converted, and text keeps its bytes.
    default: break;
    }
}

}  // namespace

CodeWalk exprWalkReferences(ByteSpan code, const std::function<bool(CodeReference&)>& visit) {
    const std::optional<CodeLayout> layout = readCodeLayout(code);
    if (!layout) return {};
    CodeWalk walk = visitSites(instructionSites(*layout, code), code, visit);
    // A visitor may thus meet the same reference again in the tokens. If it stops there, the walk
    // counts as not completed although the instructions are already changed.
    if (walk.completed && walk.changed)
        walk.completed = visitSites(tokenSites(*layout), code, visit).completed;
    return walk;
}

std::vector<CodeReference> exprReferences(ByteView code) {
    std::vector<CodeReference> references;
    // Damaged code gives an empty list, just as code without references does.
    if (const std::optional<CodeLayout> layout = readCodeLayout(code)) {
        for (const Site& site : instructionSites(*layout, code)) references.push_back(site.reference);
    }
    return references;
}

Error exprSwapCode(Swapper& code) {
    const bool arriving = code.direction() == SwapDirection::ToNative;
    // The layout is read before anything is swapped, in the order that the block has now:
    // big-endian when it arrives, little-endian when it leaves. Later steps use these decoded
    // offsets, not the bytes being converted.
    const std::optional<CodeLayout> layout =
        readCodeLayout(code.data(), arriving ? ByteOrder::Big : ByteOrder::Little);
    if (!layout) return Error::DamagedFile;

    code.seek(0).shorts(kCodeHeaderSize / sizeof(uint16_t));
    // Opcode and argument are two bytes each, so 5 instructions make 10 shorts.
    code.seek(layout->instructionStart)
        .shorts(layout->instructions.size() * kInstructionSize / sizeof(uint16_t));
    for (const StoredInstruction instruction : layout->instructions) swapOperand(instruction, code);
    for (const StoredToken& token : layout->tokens) {
        if (token.kind == TokenKind::Variable) code.seek(token.payloadOffset).shorts(kVariableRefWords);
        if (token.kind == TokenKind::Function) code.seek(token.payloadOffset).shorts();
    }
    return code.error();
}

}  // namespace loom
