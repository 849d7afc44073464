#include "media/tools/tool_launch.h"

#include "components/tools/command_bank.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/file_ref.h"
#include "core/files/fs_paths.h"
#include "core/text/strings.h"
#include "core/time/program_watch.h"
#include "media/host.h"
#include "media/toolink/wizard_link.h"
#include "media/tools/menu_replace.h"
#include "media/tools/tool_session.h"
#include "media/tools/tool_wait.h"
#include "platform/system/file_system.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/system/process.h"
#include "platform/text/code_page.h"
#include "storage/document/file_kinds.h"
#include "toolkit/commands/command_ids.h"
#include "toolkit/dialog/calculation_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// Plays packaged courses; it lies beside the program, as do the publishing tools.
constexpr std::string_view kRuntimePlayer = "RUNC6W32.EXE";
constexpr std::string_view kPublishingTool = "qroll.exe";
constexpr std::string_view kBatchPublishingTool = "qstack.exe";
constexpr std::string_view kWebPackager = "webpackager.exe";

std::string folderOf(std::string_view path) { return fileRefGetFolder(fileRefFromPath(path)); }

bool hasExtension(std::string_view path, std::string_view extension) {
    return strEqualNoCase(fileRefGetExtension(fileRefFromPath(path)), extension);
}

Error startError(Error error) {
    if (error == Error::FileNotFound || error == Error::PathNotFound) return Error::FileNotFound;
    if (error == Error::NoApplication) return Error::NoApplication;
    return Error::LibraryNotFound;
}

struct Start {
    std::string program;
    std::vector<std::string> arguments;
    bool secondInstance = false;
    bool document = false;  ///< opened by its association, with no arguments
};

/// What to start for a file: a program itself, this program for a course, the player for a packaged one,
/// or any other document through the desktop.
Start startFor(std::string_view file, std::vector<std::string> linkArguments) {
    const std::string hostFile = pathToHost(file).value_or(std::string(file));
    // A piece is known by its extension, also on a disk that marks every file as a program. One that is
    // not there is handed on as it is, so that its start tells so.
    const bool exists = fsExists(fileRefFromPath(file));
    const bool course = exists && hasExtension(file, fileKindExtension(FileKind::Course));
    const bool packaged = exists && hasExtension(file, fileKindExtension(FileKind::PackagedCourse));
    if (!course && !packaged && isProgramFile(file)) return {std::string(file), std::move(linkArguments)};
    linkArguments.insert(linkArguments.begin(), hostFile);
    if (course) return {programPath(), std::move(linkArguments), true};
    if (packaged) return {folderOf(programPath()) + std::string(kRuntimePlayer), std::move(linkArguments)};
    return {std::string(file), {}, false, true};
}

/// A course that a running copy of the program has open, this one included, would only open elsewhere
/// as an empty workspace; it is refused before anything starts.
bool courseInUse(const Start& what) {
    return what.secondInstance &&
           fsInUse(fileRefFromHost(what.arguments.front()), true) == Error::SharingViolation;
}

Result<ProcessId> startProcess(const Start& what, std::string_view folder) {
    if (courseInUse(what)) return Error::AccessDenied;
    const Result<ProcessId> started =
        what.document ? openDocument(what.program) : startProgram(what.program, what.arguments, folder);
    if (!started) return startError(started.error());
    return started;
}

Error start(const Start& what, std::string_view folder) {
    const Result<ProcessId> started = startProcess(what, folder);
    if (!started) return started.error();
    // The desktop's opener may be there and still have no program for the document, which it tells only
    // by how it ends.
    if (what.document) {
        taskWatchProgramEnd(*started, kStarterWatchMs, [](int) {
            alertShow(Alert::WizardLaunchFailed, fileErrorText(Error::NoApplication));
        });
    }
    return Error::None;
}

/// The menu command of a program of the Commands folder.
int commandOfPath(const CommandBankEntry& entry, std::string_view path) {
    if (!entry.folder && entry.path == path) return entry.commandId;
    for (const CommandBankEntry& child : entry.children) {
        if (const int command = commandOfPath(child, path)) return command;
    }
    return kNoCommand;
}

}  // namespace

std::vector<std::string> toolLinkArguments(IconId icon, bool commandTool) {
    std::vector<std::string> arguments = {"-Run", "-TargetWindow", std::to_string(wizMainWindowNumber()),
                                          "-TargetIcon", std::to_string(icon.bits())};
    if (commandTool) arguments.push_back("-CMD");
    return arguments;
}

Error wizLaunchTool(IconId icon, std::string_view file, uint32_t launchFlags) {
    if (file.empty() || !icon || !wndMainWindow()) return Error::LibraryNotFound;
    WizardLink& link = wizardLink();
    // Registrations go to the command tools while one is starting; any program may stand in the Commands
    // folder, and one that never speaks the link would otherwise take the wizard's.
    toolForgetUnregisteredLaunch();
    Start what = startFor(file, toolLinkArguments(icon, false));
    if (what.secondInstance) launchFlags |= uint32_t(LaunchFlag::SecondInstance);
    link.launchFlags = launchFlags;
    link.launchIcon = icon;
    // The wait for a document's wizard also looks at how the desktop's opener ends. A wait that runs
    // already, for another tool, leaves the opener to a watch of its own.
    if (!what.document || link.waiting) {
        const Error error = start(what, folderOf(file));
        if (!failed(error)) wizWaitForTool(kToolStartTimeoutMs);
        return error;
    }
    const Result<ProcessId> opener = startProcess(what, folderOf(file));
    if (!opener) return opener.error();
    link.opener = *opener;
    wizWaitForTool(kToolStartTimeoutMs);
    link.opener.reset();
    return std::exchange(link.openerFailed, false) ? Error::NoApplication : Error::None;
}

Error toolLaunch(IconId icon, std::string_view program, int command, std::string_view moreArguments) {
    if (program.empty() || !icon || !wndMainWindow()) return Error::LibraryNotFound;
    // A tool of the same command that is still there is only brought forward; one that has gone is
    // forgotten by the lookup, and started again.
    if (const std::optional<ToolWindow> running = toolWindowOfCommand(command)) {
        wizBringToolForward(*running);
        return Error::None;
    }
    std::vector<std::string> arguments = toolLinkArguments(icon, true);
    if (command == raw(Command::Publish)) arguments.push_back("-P");
    if (command == raw(Command::PublishSettings)) arguments.push_back("-S");
    // The text is the course's; the started program reads its arguments as the desktop writes them.
    for (const std::string& more : splitArguments(moreArguments)) arguments.push_back(toUtf8(more));
    const Start what = startFor(program, std::move(arguments));
    const Error error = start(what, folderOf(programPath()));
    if (!failed(error)) toolNoteLaunch(command);
    return error;
}

std::string toolProgramOf(int command) {
    if (std::optional<std::string> replacement = menuReplaceFind(command)) return *replacement;
    if (const CommandBankEntry* entry = cmdBankFindByMenuId(command)) return entry->path;
    const std::string folder = folderOf(programPath());
    if (command == raw(Command::Publish) || command == raw(Command::PublishSettings))
        return folder + std::string(kPublishingTool);
    if (command == raw(Command::BatchPublish)) return folder + std::string(kBatchPublishingTool);
    return {};
}

bool toolRunCommand(int command) { return toolRunProgram(command, toolProgramOf(command)); }

void toolServeCommandBank() {
    // What goes wrong is told by alert, so the menu has nothing more to say.
    cmdBankSetLauncher([](const std::string& path) {
        toolRunProgram(commandOfPath(cmdBankRoot(), path), path);
        return Error::None;
    });
}

namespace {

/// The text of "no such file", and nothing is started.
bool tellWhenMissing(std::string_view program) {
    if (!program.empty() && fsExists(fileRefFromPath(program))) return false;
    alertShow(Alert::WizardLaunchFailed,
              fileErrorText(Error::FileNotFound) + " (" + pathForPeople(program) + ")");
    return true;
}

}  // namespace

bool toolRunProgram(int command, std::string_view program) {
    if (program.empty()) return tellWhenMissing(program);
    toolLinkHooks().pausePresentation();
    // The tool reads the course, so what the author typed into its calculation windows goes in first; a
    // calculation that does not compile keeps the tool from starting.
    if (!applyCalculationWindows() || tellWhenMissing(program)) return false;
    return toolReportLaunch(toolLaunch(toolLinkHooks().contextIcon(), program, command), program);
}

bool toolStartWebPackager() {
    const std::string program = folderOf(programPath()) + std::string(kWebPackager);
    if (tellWhenMissing(program)) return false;
    return toolReportLaunch(start(startFor(program, {}), folderOf(program)), program);
}

bool toolReportLaunch(Error error, std::string_view program) {
    if (error == Error::None || error == Error::SaveCancelled) return error == Error::None;
    if (error == Error::AccessDenied) {
        alertShow(Alert::WizardInUse, fileRefGetName(fileRefFromPath(program)));
    } else if (error == Error::FileNotFound) {
        alertShow(Alert::WizardLaunchFailed, fileErrorText(Error::NoApplication));
    } else {
        alertShow(Alert::WizardLaunchFailed, fileErrorText(error));
    }
    return false;
}

}  // namespace loom
