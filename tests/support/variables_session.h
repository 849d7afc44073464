#pragma once

#include <vector>

#include "engine/run/runtime_module.h"
#include "support/language_session.h"

namespace loom {

/// A `LanguageSession` on the engine's own variables, live expressions, tasks and score, with the general
/// and the evaluation functions. It has no kernel and no window, and its state file lives in memory.
class VariablesSession : public LanguageSession {
public:
    VariablesSession();
    ~VariablesSession();

    /// The descriptors of the session's modules.
    using Descriptors = std::vector<Bytes>;

    /// Forgets all that the run knows, as a restart does.
    static void restart();
    static Result<Descriptors> save();
    /// Drops what is in memory, and reads it back from the state file.
    static Error restore(const Descriptors& descriptors);
};

}  // namespace loom
