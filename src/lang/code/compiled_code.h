#pragma once

// A compiled calculation or expression, as icon properties and other records store it.

#include <memory>

#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

struct Program;

/// How loaded code is run: with the quick ways through its steps and loops, or each step by itself in full,
/// which tests compare them with.
enum class CodePaths : uint8_t { Quick, Plain };

/// Always well formed, and never changes; copies share everything.
class CompiledCode {
public:
    /// Checks stored bytes: opcodes, jumps, pool offsets, the depth of the stack and the tokens.
    /// `DamagedFile` when any is wrong. Code that runs often is best loaded once and kept.
    static Result<CompiledCode> load(ByteView stored, CodePaths paths = CodePaths::Quick);

    /// What to store.
    ByteView bytes() const;

    /// The form that the interpreter runs.
    const Program& program() const { return *program_; }

private:
    explicit CompiledCode(std::shared_ptr<const Program> program) : program_(std::move(program)) {}

    std::shared_ptr<const Program> program_;
};

}  // namespace loom
