#pragma once

#include "lang/functions/binding.h"
#include "lang/functions/function_table.h"
#include "platform/system/clock.h"
#include "shell/app/application.h"
#include "support/alert_recorder.h"
#include "support/test_environment.h"
#include "toolkit/commands/commands.h"

namespace loom {

/// The program as a fuzz target runs it: on an injected clock, with its alerts recorded and a new course
/// open. Only the system functions that reach nothing outside their arguments keep a body.
struct FuzzApplication {
    FuzzApplication() {
        cmdExecute(Command::NewFile);
        for (const SysFuncEntry& function : sysfnTable()) {
            if (!function.flags.has(SysFnFlag::SelfContained)) sysfnBindBody(function.id, {});
        }
    }

    InjectedClock clock;
    AlertRecorder alerts;
    Application application;
};

/// The one session of its type, started on first use, in an environment of its own.
template <typename Session>
Session& fuzzStartOnce() {
    static Session* const session = [] {
        isolateTestEnvironment();
        return new Session;
    }();
    return *session;
}

}  // namespace loom
