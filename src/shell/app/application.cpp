/*
 * Runs the program from its arguments to its exit status. appMain parses the command line, builds
 * an Application, which starts the steps of the startup table in order, then opens the named file
 * or a new course and enters the main loop. The count of started steps is what ties start and end
 * together: the same steps are ended in reverse, whether the program finishes or a start fails
 * halfway.
 */
#include "shell/app/application.h"

#include <iostream>

#include "core/alerts/internal_error.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_paths.h"
#include "media/toolink/tool_link.h"
#include "platform/system/file_system.h"
#include "platform/windows/message.h"
#include "shell/app/about_box.h"
#include "shell/app/main_loop.h"
#include "shell/app/startup_table.h"
#include "storage/document/course.h"
#include "storage/document/file_kinds.h"
#include "toolkit/commands/commands.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

FileRef courseNamed(const std::string& hostPath) {
    FileRef ref = fileRefFromPath(fileRefGetAbsolutePath(fileRefFromHost(hostPath)));
    // The extension is added just when nothing exists under the name as given: "lesson" stays as
    // it is if there is such a file, and otherwise gets the extension of a course.
    if (!fsExists(ref) && fileRefGetExtension(ref).empty())
        fileRefSetExtension(ref, fileKindExtension(FileKind::Course));
    fileRefExpandLong(ref);
    return ref;
}

bool openNamedCourse(const std::string& hostPath) {
    const FileRef ref = courseNamed(hostPath);
    (void)setCurrentFolder(fileRefGetFolder(ref));  // If the folder is missing, opening the file says so.
    return !failed(fileOpenCourse(ref));
}

int failWith(std::string_view reason) {
    std::cerr << "courseloom: " << reason << '\n';
    return EXIT_FAILURE;
}

}  // namespace

Application::Application(SettingsProfile profile) {
    settingsOpen(profile);
    try {
        for (const StartupStep& step : startupSteps()) {
            if (!step.start()) sysInternalError(step.name);
            // Counted after its success, so a failed step is not ended itself. If the third step
            // fails, the second and the first are ended.
            ++startedSteps_;
        }
    } catch (...) {
        // A constructor that throws gets no destructor call, so the cleanup has to happen here.
        endSteps();
        throw;
    }
}

Application::~Application() { endSteps(); }

void Application::endSteps() {
    while (startedSteps_ > 0) {
        // The count drops before the step ends, so no step is ended twice. Settings close last,
        // after the steps that may use them.
        const StartupStep& step = startupSteps()[--startedSteps_];
        if (step.end) step.end();
    }
    settingsClose();
}

void cmdlineOpenFile(const CommandLine& line) {
    if (line.file.empty()) {
        // The splash runs its own message loop, so the tool bar is brought up to date before it.
        tbarIdleUpdate();
        aboutShow(AboutMode::Splash);
    }

    if (line.file.empty() || !openNamedCourse(line.file)) {
        // New Project is offered only to an author who started the program alone, never to a start that
        // is to run, serve or open something.
        const bool attended = line.file.empty() && !line.run && !line.print && !line.targetIcon;
        // Reached as well when the named file does not open; a request to print or run it is then
        // dropped.
        cmdExecute(attended ? Command::NewFile : Command::NewWithoutPalette);
    } else if (line.print) {
        // Printed through the print dialog, after which the program has done its job.
        cmdExecute(Command::Print);
        // Posted, not sent, so the main loop takes it up once it runs.
        postMessage(wndMainWindow(), Msg::Close);
    } else if (line.run) {
        cmdExecute(Command::Restart);
    }
}

int appMain(std::span<const std::string> arguments) {
    const CommandLine line = cmdlineParse(arguments);
    // Checked before anything is started, so there is nothing to undo.
    if (!line.error.empty()) return failWith(line.error);
    try {
        const Application application(line.targetIcon ? SettingsProfile::Wizard : SettingsProfile::Author);
        wizSetTarget({line.targetWindow, line.targetIcon, line.commandTool});
        cmdlineOpenFile(line);
        return runMainLoop();
    } catch (const InternalError& error) {
        // The Application is already destroyed by the time the error is reported.
        return failWith(std::string("internal error: ") + error.what());
    }
}

}  // namespace loom
