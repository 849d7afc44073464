#pragma once

#include "lang/values/conversion.h"
#include "platform/base/scope.h"
#include "support/language_session.h"
#include "support/test_environment.h"

namespace loom {

inline LanguageSession& fuzzSession() {
    isolateTestEnvironment();
    static LanguageSession session;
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
        fuzzSession().store.clear();
    });
    valueToText(exprEvaluate(fuzzSession().icon, code, Assignments::Allowed).value);
}

}  // namespace loom
