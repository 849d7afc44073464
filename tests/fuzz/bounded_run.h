#pragma once

#include "lang/functions/binding.h"
#include "lang/values/conversion.h"
#include "platform/base/scope.h"
#include "support/test_environment.h"
#include "support/variables_session.h"

namespace loom {

/// No function that touches files, the network or programs has a body in it.
struct FuzzSession : VariablesSession {
    FuzzSession() {
        for (const SysFuncEntry& function : sysfnTable()) {
            if (function.category == SysFnCategory::File || function.category == SysFnCategory::Network ||
                function.flags.has(SysFnFlag::SetsIoStatus))
                sysfnBindBody(function.id, {});
        }
    }
};

inline FuzzSession& fuzzSession() {
    isolateTestEnvironment();
    static FuzzSession session;
    return session;
}

/// Runs code from fresh variables, and stops it as a closing presentation would when it goes on for long.
inline void runBounded(const CompiledCode& code) {
    struct ImpatientHost : CalculationHost {
        State presentationState() override { return {.window = ++looks / kPatience}; }

        enum { kPatience = 24 };
        uint32_t looks = 0;
    } host;
    setCalculationHost(&host);
    const ScopeExit restore([] {
        setCalculationHost(nullptr);
        VariablesSession::restart();
    });
    valueToText(exprEvaluate(fuzzSession().icon, code, Assignments::Allowed).value);
}

}  // namespace loom
