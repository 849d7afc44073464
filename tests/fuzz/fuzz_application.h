#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lang/functions/binding.h"
#include "lang/functions/function_table.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/windows/automation.h"
#include "shell/app/application.h"
#include "support/alert_recorder.h"
#include "support/temp_folder.h"
#include "support/test_environment.h"
#include "toolkit/commands/commands.h"
#include "toolkit/dialog/dialogs.h"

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

/// A new folder for a session. Sessions are never torn down, so the folder lives on to the end of the
/// program and is removed as it ends.
inline const TempFolder& fuzzSessionFolder() {
    static std::vector<std::unique_ptr<TempFolder>> folders;
    return *folders.emplace_back(std::make_unique<TempFolder>());
}

/// The environment of a session, with a temporary folder of its own: a course that the session holds keeps
/// its working file there to the end, since the session is never torn down to close it.
inline void fuzzIsolateSession() {
    isolateTestEnvironment();
    static const std::string temporary = fuzzSessionFolder().hostPath();
    setenv("TMPDIR", temporary.c_str(), /*overwrite=*/1);
}

/// The one session of its type, started on first use, in an environment of its own.
template <typename Session>
Session& fuzzStartOnce() {
    static Session* const session = [] {
        fuzzIsolateSession();
        return new Session;
    }();
    return *session;
}

/// From now on, every dialog that opens is answered with OK as soon as the program waits.
inline void fuzzAnswerDialogsWithOk() {
    setIdleHandler([](IdleKind) {
        for (const Window dialog : dlgOpenDialogs()) dlgEnd(dialog, kOkItem, kOkItem);
        return true;
    });
}

/// Makes `modules` the module folder, with a copy of the one module of the build tree's fixtures.
inline void fuzzUseFixtureModule(const TempFolder& modules, std::string_view file) {
    const std::filesystem::path fixtures =
        std::filesystem::path(pathToHost(moduleFolder(ModuleFolder::Modules)).value_or(""))
            .parent_path()
            .parent_path() /
        "fixtures";
    std::filesystem::copy_file(fixtures / file, modules.hostPath(file));
    setModuleFolderForTesting(ModuleFolder::Modules, modules.path());
}

}  // namespace loom
