/*
 * Starts another program, or opens a document, on behalf of a running piece. The request is only
 * noted during the calculation and is carried out later as a pending action. Then the author's
 * agreement comes first, the start is tried, and a file that is not found is asked for until one
 * starts or the author cancels. A launch that exits closes the main window only after the start
 * succeeded.
 */
#include "engine/jumps/launch.h"

#include "core/alerts/alerts.h"
#include "core/files/fs_paths.h"
#include "core/text/strings.h"
#include "core/time/program_watch.h"
#include "engine/kernel/pending_action.h"
#include "engine/run/host.h"
#include "lang/interpreter/interpreter.h"
#include "platform/system/process.h"
#include "platform/text/code_page.h"
#include "platform/windows/message.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/file_slot.h"
#include "toolkit/dialog/file_dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr std::string_view kProgramExtensions[] = {"", "com", "exe", "bat", "pif"};

struct Launch {
    LaunchKind kind{};
    FileRef program;
    FileRef document;

    // The name used in questions to the author: the program, or the document when no program was
    // given.
    const FileRef& subject() const { return program.empty() ? document : program; }
};

bool hasFolder(const FileRef& ref) { return !fileRefGetFolder(ref).empty(); }

/// A bare name that is not beside the course is left for the system to find.
std::string programPath(const FileRef& program) {
    // The name is tried as given, then with "exe" if it had no extension: "tool" is tried as
    // "tool" and then as "tool.exe". With an extension both candidates are the same.
    FileRef withExtension = program;
    if (fileRefGetWholeExtension(program).empty()) fileRefSetExtension(withExtension, "exe");
    for (const FileRef& candidate : {program, withExtension}) {
        const std::string path = fileRefGetAbsolutePath(candidate);
        if (isProgramFile(path)) return path;
    }
    return hasFolder(program) ? fileRefGetAbsolutePath(program) : program.path;
}

std::string workingFolder(const Launch& launch) {
    // The document's folder goes before the program's. When neither name has a folder the result
    // is empty.
    const FileRef& placed = hasFolder(launch.document) ? launch.document : launch.program;
    return hasFolder(placed) ? fileRefGetFolder(fileRefFromPath(fileRefGetAbsolutePath(placed))) : "";
}

constexpr std::string_view kPrintFunction = "JumpPrintReturn";
/// A document the desktop's opener has no program for, as the shell tells it.
constexpr int kNoAssociation = 31;

/// The opener may be there and still have no program for the document, which it tells only by how it ends.
Error openWatched(const FileRef& document) {
    const Result<ProcessId> opener = openDocument(fileRefGetAbsolutePath(document));
    if (!opener) return opener.error();
    taskWatchProgramEnd(*opener, kStarterWatchMs, [](int) { alertShow(Alert::ShellError, kNoAssociation); });
    return Error::None;
}

Error start(const Launch& launch) {
    if (launch.program.empty()) {
        if (!fsExists(launch.document)) return Error::FileNotFound;
        return openWatched(launch.document);
    }
    if (!jumpIsProgram(launch.program)) return Error::FileNotFound;

    std::vector<std::string> arguments;
    if (!launch.document.empty()) {
        // With a folder, the document counts as a file unless it is a URL; a bare name counts only
        // if such a file exists. Anything else is handed over as it was written, so a plain word
        // can serve as an argument.
        const bool isFile =
            hasFolder(launch.document) ? !fileRefIsUrl(launch.document) : fsExists(launch.document);
        arguments.push_back(isFile ? fileRefGetHostPath(launch.document) : toUtf8(launch.document.path));
    }
    return startProgram(programPath(launch.program), arguments, workingFolder(launch)).error();
}

std::optional<FileRef> askForProgram(const Launch& launch) {
    const FileDialogTitle title =
        launch.program.empty() ? FileDialogTitle::WhereIsProgram : FileDialogTitle::WhereIs;
    // Programs have no extension here.
    return stdfilOpen({.title = title, .filter = FileFilter::AllFiles, .folder = FolderKey::Courses},
                      fileRefGetName(launch.subject()));
}

enum class Agreement : uint8_t { Refused, Agreed, AnsweredSaveQuestions };

Agreement authorAgrees(const Launch& launch) {
    const std::string name = fileRefGetName(launch.subject());
    const bool exits = launch.kind == LaunchKind::AndExit;
    // Unsaved changes bring up the save questions for both kinds of launch. Without changes only a
    // launch that exits needs a confirmation.
    if (fileIsModified(kCourseFile)) {
        const LeavingFor goal = exits ? LeavingFor::Program : LeavingFor::ProgramAndReturn;
        return engineHooks().mayLeaveCourse(goal, name) ? Agreement::AnsweredSaveQuestions
                                                        : Agreement::Refused;
    }
    const bool agrees = !exits || alertShow(Alert::ExitAndStartApplication, name) == AlertAnswer::First;
    return agrees ? Agreement::Agreed : Agreement::Refused;
}

void carryOut(Launch launch) {
    // The desktop has no verb to print a document with its program.
    if (launch.kind == LaunchKind::PrintAndReturn)
        return (void)alertShow(Alert::NotAvailable, kPrintFunction);
    const Agreement agreement = authorAgrees(launch);
    if (agreement == Agreement::Refused) return;
    Error error = start(launch);
    // The answer always becomes the program, even when the missing file was the document: that
    // document is then passed to the chosen program as its argument.
    while (error == Error::FileNotFound) {
        const std::optional<FileRef> chosen = askForProgram(launch);
        if (!chosen) return;
        launch.program = *chosen;
        error = start(launch);
    }
    if (failed(error)) {
        alertShow(Alert::ShellError, raw(error));
    } else if (launch.kind == LaunchKind::AndExit) {
        // Changes the author chose not to save are not asked about again as the program ends.
        if (agreement == Agreement::AnsweredSaveQuestions) engineHooks().closeCourseAsked();
        // Posted rather than sent, so this action finishes before the window handles the close.
        postMessage(wndMainWindow(), Msg::Close);
    }
}

}  // namespace

void jumpOut(LaunchKind kind, std::string_view program, std::string_view document) {
    const Launch launch{kind, fileRefFromPath(program.substr(0, kMaxPathLength)), fileRefFromPath(document)};
    // The launch is captured by value because the action runs after this call, when the caller's
    // strings may be gone.
    exSetPendingAction([launch] { carryOut(launch); });
    exprSetStatus(ExprError::StoppedEarly);
}

bool jumpIsProgram(const FileRef& ref) {
    // The empty entry in the list makes a name without an extension count as a program. Case is
    // ignored, and a file with another extension still passes if the system may execute it.
    const std::string extension = fileRefGetWholeExtension(ref);
    const auto isIt = [&](std::string_view known) { return strEqualNoCase(extension, known); };
    return std::ranges::any_of(kProgramExtensions, isIt) || isProgramFile(fileRefGetAbsolutePath(ref));
}

}  // namespace loom
