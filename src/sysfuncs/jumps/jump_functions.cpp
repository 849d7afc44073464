// Each of these ends its calculation and leaves the rest to the kernel's next step.

#include "sysfuncs/jumps/jump_functions.h"

#include "core/alerts/alerts.h"
#include "core/files/fs_paths.h"
#include "engine/jumps/file_jump.h"
#include "engine/jumps/launch.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/pending_action.h"
#include "engine/run/records_folder.h"
#include "engine/run/run.h"
#include "lang/functions/binding.h"
#include "lang/interpreter/interpreter.h"
#include "sysfuncs/icons/icon_functions.h"

namespace loom {
namespace {

// The callers have handed their action to the kernel before they come here. A call that is refused
// returns 0 without passing through, so its calculation is not stopped.
int endCalculation() {
    exprSetStatus(ExprError::StoppedEarly);
    return 0;
}

int goTo(IconId icon) {
    // A jump to the icon that is already current does nothing, and the calculation runs on.
    if (!sfIsOrdinaryIcon(icon) || icon == exCurrentIcon()) return 0;
    exPendGoTo(icon);
    return endCalculation();
}

int restart() {
    exPendRestart();
    return endCalculation();
}

// The template parameter gives each script function its own plain function to bind, with one
// shared body.
template <bool kRestart>
int quit(int option) {
    // Checked before the cast; an option outside the range quits as Exit does.
    const bool isKnown = option >= 0 && option <= raw(QuitOption::ShutDownSystem);
    exQueueQuit(isKnown ? QuitOption(option) : QuitOption::Exit, kRestart);
    return endCalculation();
}

FileRef recordsFolderOrCurrent(std::string_view folder) {
    return folder.empty() ? exRecordsFolder() : fileRefFromFolder(folder);
}

template <bool kReturn>
int jumpFile(std::string_view file, std::string_view variables, std::string_view folder) {
    // A name cut to fit would lead to another file.
    JumpRequest request{file.size() <= kMaxPathLength ? fileRefFromPath(file) : FileRef(),
                        recordsFolderOrCurrent(folder), std::string(variables)};
    // A name that was too long left an empty reference above, so it is refused here together with
    // an empty name.
    if (fileRefGetName(request.target).empty()) {
        alertShow(Alert::JumpFileCancelled, JumpFileCancelledMessage::NoFileName);
        return 0;
    }
    // The learner's records would be kept nowhere, and a target that resumes could not be opened.
    if (const Error error = folder.empty() ? Error::None : fsMakeFolders(request.recordsFolder);
        failed(error)) {
        // Only a folder named in the call is created; without one, the error stays None and this
        // is passed by. On failure nothing is pending yet, so returning is enough to cancel the
        // jump.
        alertShow(Alert::JumpFileCancelled, error == Error::VolumeNotReady
                                                ? JumpFileCancelledMessage::RecordsFolderOffline
                                                : JumpFileCancelledMessage::CannotCreateFolders);
        return 0;
    }
    request.flags.set(FileJumpFlag::CarryState, kReturn);
    // The action runs after this function has returned, when the script's string views may be
    // gone. It therefore captures the request by value, with the variables in a string of their
    // own. A way back is pushed only if the jump yields one and a return was asked for.
    exSetPendingAction([request] {
        const std::optional<ReturnPoint> wayBack = jumpToFile(request);
        if (wayBack && kReturn) jumpStackPush(*wayBack);
    });
    return endCalculation();
}

// Looks up the target without jumping; when there is none, the empty reference gives an empty
// name.
std::string resumeFileName(std::string_view folder) {
    return fileRefGetName(
        jumpReturnTarget(jumpResumeFile(recordsFolderOrCurrent(folder))).value_or(FileRef()));
}

int resumeFile(std::string_view folder) {
    // The resume file is worked out now, while the folder text is still valid, and only the jump
    // itself waits.
    exSetPendingAction([saved = jumpResumeFile(recordsFolderOrCurrent(folder))] { jumpResume(saved); });
    return endCalculation();
}

template <LaunchKind kKind>
int launch(std::string_view program, std::string_view document) {
    // A name cut to fit would start another program; one that does not fit makes no file reference.
    if (program.size() > kMaxPathLength) return 0;
    // Unlike the file jumps, this is called at once, with no pending action and no call to
    // endCalculation.
    jumpOut(kKind, program, document);
    return 0;
}

}  // namespace

void bindJumpFunctions() {
    sysfnBind(SysFn::GoTo, goTo);
    sysfnBind(SysFn::Restart, restart);
    sysfnBind(SysFn::Quit, quit<false>);
    sysfnBind(SysFn::QuitRestart, quit<true>);
    sysfnBind(SysFn::JumpFile, jumpFile<false>);
    sysfnBind(SysFn::JumpFileReturn, jumpFile<true>);
    sysfnBind(SysFn::ResumeFileName, resumeFileName);
    sysfnBind(SysFn::ResumeFile, resumeFile);
    sysfnBind(SysFn::JumpOut, launch<LaunchKind::AndExit>);
    sysfnBind(SysFn::JumpOutReturn, launch<LaunchKind::AndReturn>);
    sysfnBind(SysFn::JumpPrintReturn, launch<LaunchKind::PrintAndReturn>);
}

}  // namespace loom
