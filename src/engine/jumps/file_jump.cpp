#include "engine/jumps/file_jump.h"

#include <algorithm>

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/fs_paths.h"
#include "core/search/wildcard.h"
#include "core/text/strings.h"
#include "engine/kernel/run_settings.h"
#include "engine/presentation/presentation_window.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/host.h"
#include "engine/run/records_folder.h"
#include "engine/run/run.h"
#include "engine/run/saved_run.h"
#include "engine/state/state_file.h"
#include "engine/transitions/transition_registry.h"
#include "engine/transitions/transition_settings.h"
#include "engine/variables/variables.h"
#include "lang/values/lists.h"
#include "lang/variables/system_variables.h"
#include "lang/variables/user_variables.h"
#include "platform/base/scope.h"
#include "storage/document/course.h"
#include "storage/document/file_open.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "toolkit/dialog/file_dialogs.h"
#include "toolkit/windows/presentation_placement.h"

namespace loom {
namespace {

constexpr IconId kTopIcon = topIcon(kCourseFile);
/// Of the target's name in the question about unsaved changes.
constexpr size_t kQuestionNameLimit = 39;
constexpr SysVar kAlwaysPassed[] = {SysVar::UserName, SysVar::FirstName, SysVar::OrigWorkingDirectory};

struct PassedVariables {
    std::vector<std::pair<std::string, Value>> user;
    std::vector<std::pair<SysVar, Value>> system;
};

bool isNamedIn(std::string_view patterns, std::string_view name) {
    while (!patterns.empty()) {
        patterns.remove_prefix(std::min(patterns.find_first_not_of(' '), patterns.size()));
        const std::string_view pattern = patterns.substr(0, patterns.find(','));
        if (matchWildcard(name, pattern, {.ignoreCase = true, .longest = true}) == name.size()) return true;
        patterns.remove_prefix(std::min(pattern.size() + 1, patterns.size()));
    }
    return false;
}

/// Nothing when a list cannot be copied.
std::optional<PassedVariables> collectVariables(std::string_view patterns) {
    PassedVariables passed;
    for (const NamedVariable& variable : varListOf(fileHolder(kCourseFile))) {
        if (!isNamedIn(patterns, variable.name)) continue;
        const std::optional<Value> copy = valueDeepCopy(exVarGet({}, variable.id));
        if (!copy) return std::nullopt;
        passed.user.emplace_back(variable.name, *copy);
    }
    for (const SysVar variable : kAlwaysPassed) {
        const Value value = exVarGetUser({}, variableId(variable));
        if (!value.isCleared()) passed.system.emplace_back(variable, value);
    }
    return passed;
}

void deliverVariables(const PassedVariables& passed) {
    for (const auto& [name, value] : passed.user) {
        const VariableId id = varLookup(fileHolder(kCourseFile), name);
        if (id != VariableId::None) exVarSet({}, id, {}, value);
    }
    for (const auto& [variable, value] : passed.system) exVarSetUser({}, variableId(variable), value);
}

std::optional<FileRef> askWhereIs(const FileRef& course) {
    return stdfilOpen({.title = FileDialogTitle::WhereIs,
                       .filter = FileFilter::AvailableCourses,
                       .folder = FolderKey::Courses},
                      fileRefGetName(course));
}

/// A folder of the name, such as a course's media folder beside it, is not the course; nor is a pattern.
bool isFile(const FileRef& ref) { return bool(fsSizeOfFile(ref)); }

std::optional<FileRef> namedTarget(const JumpRequest& request) {
    FileRef target = request.target;
    if (fileRefGetFolder(target).empty()) fileRefSetFolder(target, fileRefGetFolder(currentCourse().ref));
    fileRefResolveAgainstDefault(target);
    if (isFile(target)) return target;

    if (!request.flags.has(FileJumpFlag::ExactName)) {
        // A packaged piece jumps to others that were packaged beside it.
        for (const FileKind kind : {FileKind::Course, FileKind::PackagedCourse}) {
            FileRef withExtension = target;
            fileRefSetExtension(withExtension, fileKindExtension(kind));
            if (isFile(withExtension)) return withExtension;
        }
    }
    return askWhereIs(target);
}

/// The course that is left stays open until the target is known to open, so that the piece goes on where
/// it was when it cannot; a file that is no course is asked about again, as the author's Open is.
std::optional<FileRef> findTarget(const JumpRequest& request) {
    std::optional<FileRef> target = namedTarget(request);
    while (target) {
        const Error error = fileCheckCourse(*target);
        if (!failed(error)) return target;
        if (error != Error::DamagedFile && error != Error::WrongFileType) return std::nullopt;
        target = askWhereIs(*target);
    }
    return std::nullopt;
}

/// When these are the same in both courses, the window stays.
auto windowOptions() {
    const PresentationSize size = iconGetInfo(kTopIcon, sel::kPresentationSize);
    return std::tuple(iconGetInfo(kTopIcon, sel::kTitleBar), iconGetInfo(kTopIcon, sel::kMenuBar),
                      iconGetInfo(kTopIcon, sel::kOverlayMenu), size, wndptFileWindowRect(size).size);
}

/// Saved also by a course that does not resume, and has kept it in memory so far: for a return, and so
/// that the course goes on behind the jump when the target fails to open after it was closed. Such a
/// course's records are made afresh when it next opens, and only a return or that reopening reads them.
void saveState(const FileRef& recordsFolder, bool forReturn) {
    const bool wanted = forReturn || exIsResumeOn();
    if (forReturn) exStateFileCarry(recordsFolder);
    const Error error = exStateSave(true);
    exStateFileCarry(std::nullopt);
    if (failed(error) && wanted) alertShow(Alert::RecordsNotSaved, fileErrorText(error));
}

Error openCourse(const FileRef& course, const FileRef& recordsFolder, Flags<CourseOpenFlag> flags) {
    const Result<FileRef> stateFile = exStateFileName(recordsFolder, fileRefGetName(course));
    return stateFile ? courseOpen(course, flags | CourseOpenFlag::ForPresentation, *stateFile)
                     : stateFile.error();
}

/// Asks for another file as long as it is given one that is no course.
bool openTarget(FileRef target, const JumpRequest& request) {
    Flags<CourseOpenFlag> flags = CourseOpenFlag::NoResumeIcon;
    flags.set(CourseOpenFlag::RestoreOption, request.flags.has(FileJumpFlag::Resume));
    for (;;) {
        const Error error = openCourse(target, request.recordsFolder, flags);
        if (error != Error::DamagedFile && error != Error::WrongFileType) return !failed(error);
        const std::optional<FileRef> other = askWhereIs(target);
        if (!other) return false;
        target = *other;
    }
}

/// The author is never left without a course.
void reopen(const ReturnPoint& origin) {
    const bool reopened = fsExists(origin.file) && !failed(openCourse(origin.file, origin.recordsFolder,
                                                                      CourseOpenFlag::RestoreOption));
    if (reopened) return;
    simClose();
    if (DocumentUserHost* user = documentHosts().user; user && !failed(courseNew()))
        user->showNewCourse(true);
}

void showCourse(bool keepWindow) {
    if (keepWindow && simGetWindow()) {
        wndptApplyMenuBarMode(simGetWindow(), true);
    } else {
        simCloseWithoutExitIcon();
    }
    simShowAfterJump();
    exInvalidateAll();
}

}  // namespace

std::optional<ReturnPoint> jumpToFile(const JumpRequest& request) {
    const std::optional<PassedVariables> passed = collectVariables(request.variables);
    if (!passed) {
        alertShow(Alert::JumpFileCancelled, JumpFileCancelledMessage::NoMemoryForVariables);
        return std::nullopt;
    }
    engineHooks().setJumping(true);
    const ScopeExit jumpEnded([] { engineHooks().setJumping(false); });
    if (request.flags.has(FileJumpFlag::Restart)) exRunReset();
    exUpdateScreen();

    const std::string targetName = strCopyN(fileRefGetName(request.target), kQuestionNameLimit + 1);
    if (!engineHooks().mayLeaveCourse(LeavingFor::OtherCourse, targetName)) return std::nullopt;
    const std::optional<FileRef> target = findTarget(request);
    if (!target) return std::nullopt;

    // Only now: the author may just have given the course its name.
    const ReturnPoint origin{currentCourse().ref, exRecordsFolder(), request.variables};
    const auto optionsBefore = windowOptions();
    saveState(origin.recordsFolder, request.flags.has(FileJumpFlag::CarryState));
    engineHooks().closeCourseForJump();

    if (!openTarget(*target, request)) {
        reopen(origin);
        return std::nullopt;
    }
    deliverVariables(*passed);
    showCourse(windowOptions() == optionsBefore);
    exRunResumeIcon();
    return origin;
}

bool jumpReturn(bool restart) {
    const std::optional<ReturnPoint> point = jumpStackPop();
    if (!point) return false;
    const FileRef resumeFile = jumpResumeFile(exRecordsFolder());
    const Transition transition = transIconTransition(kTopIcon);
    transCarryFrom(kTopIcon);

    Flags<FileJumpFlag> flags = FileJumpFlag::Resume | FileJumpFlag::ExactName;
    flags.set(FileJumpFlag::Restart, restart);
    if (jumpToFile({point->file, point->recordsFolder, point->variables, flags})) {
        exDropTransition();
        exSetPendingTransition(transition);
        (void)fsDelete(resumeFile);
    } else {
        jumpStackPush(*point);
    }
    return true;
}

void jumpResume(const FileRef& resumeFile) {
    const JumpStack before = jumpStackContents();
    if (!jumpStackLoad(resumeFile)) return;
    const std::optional<ReturnPoint> point = jumpStackPop();
    if (point &&
        jumpToFile({point->file, point->recordsFolder, {}, FileJumpFlag::Resume | FileJumpFlag::ExactName})) {
        (void)fsDelete(resumeFile);
    } else {
        jumpStackReplace(before);
    }
}

void jumpSaveResume() {
    const FileRef resumeFile = jumpResumeFile(exRecordsFolder());
    if (jumpStackEmpty() && !iconGetInfo(kTopIcon, sel::kResumeOnReturn)) {
        (void)fsDelete(resumeFile);
        return;
    }
    if (!jumpStackPush({currentCourse().ref, exRecordsFolder()})) return;
    const Error error = jumpStackSave(resumeFile);
    // The program lives on, and the piece must not find itself waiting for its own return.
    jumpStackPop();
    if (failed(error)) alertShow(Alert::RecordsNotSaved, fileErrorText(error));
}

}  // namespace loom
