// The program from its start to its end.
#pragma once

#include <span>
#include <string>

#include "core/settings/settings.h"
#include "platform/windows/application.h"
#include "shell/app/command_line.h"

namespace loom {

/// Gives the exit status.
int appMain(std::span<const std::string> arguments);

/// The started program, with its main window and as yet without a course. Ending it closes all files without
/// saving. One may follow another in the same process.
class Application {
public:
    /// Throws `InternalError` when a step of the start fails, having ended those before it.
    explicit Application(SettingsProfile profile = SettingsProfile::Author);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

private:
    void endSteps();

    PlatformSession platform_;
    size_t startedSteps_ = 0;
};

/// Opens and perhaps runs the file that the command line names. Without one the splash screen shows; without
/// one that opens there is a new course.
void cmdlineOpenFile(const CommandLine& line);

}  // namespace loom
