#pragma once

// A compiled calculation or expression, as icon properties and other records store it.

#include <memory>

#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

struct Program;

/// Always well formed, and never changes; copies share everything.
class CompiledCode {
public:
    /// Checks stored bytes: opcodes, jumps, pool offsets, the depth of the stack and the tokens.
    /// `DamagedFile` when any is wrong. Code that runs often is best loaded once and kept.
    static Result<CompiledCode> load(ByteView stored);

    /// What to store.
    ByteView bytes() const;

    /// The form that the interpreter runs.
    const Program& program() const { return *program_; }

private:
    explicit CompiledCode(std::shared_ptr<const Program> program) : program_(std::move(program)) {}

    std::shared_ptr<const Program> program_;
};

}  // namespace loom
