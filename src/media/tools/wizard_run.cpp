#include "media/tools/wizard_run.h"

#include "core/alerts/alerts.h"
#include "core/files/file_ref.h"
#include "core/files/fs_paths.h"
#include "core/text/strings.h"
#include "media/host.h"
#include "media/knowledge/ko_bank.h"
#include "media/tools/tool_launch.h"
#include "media/tools/tool_wait.h"
#include "platform/system/paths.h"
#include "storage/document/course.h"
#include "storage/document/file_kinds.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_types.h"
#include "storage/icons/property_tags.h"
#include "storage/icons/selectors.h"
#include "storage/slots/file_slot.h"
#include "toolkit/dialog/file_dialogs.h"

namespace loom {
namespace {

/// The file of the wizard, or a packaged piece of the same name in place of a missing editable one.
std::optional<std::string> checkWizardPath(const std::string& path) {
    FileRef ref = fileRefFromPath(path);
    if (fsExists(ref)) return path;
    if (!strEqualNoCase(fileRefGetExtension(ref), fileKindExtension(FileKind::Course))) return std::nullopt;
    fileRefSetExtension(ref, fileKindExtension(FileKind::PackagedCourse));
    if (fsExists(ref)) return fileRefGetPath(ref);
    return std::nullopt;
}

/// The wizard that a stored path names. A bare name that is not beside the piece is the name of a wizard
/// in the knowledge-objects folder itself, as a wizard there is stored.
std::optional<std::string> checkWizardFile(const std::string& stored) {
    const std::string whole = wizMakeWizardPathAbsolute(stored);
    if (std::optional<std::string> found = checkWizardPath(whole)) return found;
    const bool bare = findLastPathSeparator(stored) == std::string::npos && !pathHasDrive(stored);
    if (!bare || whole == koFolder() + stored) return std::nullopt;
    return checkWizardPath(koFolder() + stored);
}

/// Another wizard than the icon had may not fit the flowline inside it; the author says so first.
bool confirmOtherWizard(const std::string& old, const std::string& chosen) {
    const std::string oldName = fileRefGetBaseName(fileRefFromPath(old));
    if (oldName.empty() || strEqualNoCase(oldName, fileRefGetBaseName(fileRefFromPath(chosen)))) return true;
    return alertShow(Alert::ChangeWizardFile) == AlertAnswer::First;
}

}  // namespace

std::optional<std::string> wizLocateWizard(const std::string& old, FileDialogTitle title,
                                           const FileRef& folder) {
    const FileDialogSpec spec{.title = title,
                              .filter = FileFilter::Wizards,
                              .initialName = fileRefGetName(fileRefFromPath(old)),
                              .file = folder};
    while (const std::optional<FileRef> chosen = stdfilOpen(spec, fileRefGetName(fileRefFromPath(old)))) {
        FileRef file = *chosen;
        if (!folder.path.empty()) fileRefResolve(file, folder);
        const std::string path = fileRefGetPath(file);
        if (confirmOtherWizard(old, path)) return path;
    }
    return std::nullopt;
}

std::string wizMakeWizardPathAbsolute(const std::string& stored) {
    if (stored.empty() || pathHasDrive(stored)) return stored;
    // A host path, as an author may type it, starts at the root folder.
    if (isPathSeparator(stored.front())) return absolutePath(stored);
    // An untitled piece has no folder of its own.
    if (findLastPathSeparator(stored) == std::string::npos && isCourseOpen() &&
        !fileIsUntitled(kCourseFile)) {
        const std::string beside = fileRefGetFolder(currentCourse().ref);
        if (!beside.empty()) return withTrailingSeparator(beside) + stored;
    }
    return koFolder() + stored;
}

std::string wizMakeWizardPathRelative(const std::string& path) {
    return koIsInFolder(path) ? path.substr(koFolder().size()) : path;
}

bool wizIconHasWizard(IconId icon) {
    return iconIsValid(icon) && iconType(icon) == IconType::KnowledgeObject &&
           iconGetInfo(icon, sel::kWizardRunInsert);
}

void wizMarkWizardRun(IconId icon) {
    if (iconIsValid(icon) && iconType(icon) == IconType::KnowledgeObject &&
        iconGetInfo(icon, sel::kWizardLockInsert))
        iconSetInfo(icon, sel::kWizardLocked, true);
}

void wizRebaseWizardPath(IconId icon, const std::string& modelPath) {
    if (!iconIsValid(icon) || iconType(icon) != IconType::KnowledgeObject) return;
    const std::string stored = iconPropGetString(icon, PropertyTag::WizardName);
    if (stored.empty() || checkWizardFile(stored)) return;
    const std::string beside = withTrailingSeparator(fileRefGetFolder(fileRefFromPath(modelPath))) +
                               fileRefGetName(fileRefFromPath(stored));
    if (fsExists(fileRefFromPath(beside)))
        (void)iconPropSetString(icon, PropertyTag::WizardName, wizMakeWizardPathRelative(beside));
}

void wizRunWizard(IconId icon, bool askWhenMissing) {
    const uint32_t flags = toolLinkHooks().presentationRunning() ? uint32_t(LaunchFlag::ResumeAtIcon) : 0;
    toolLinkHooks().pausePresentation();
    const std::string stored = iconPropGetString(icon, PropertyTag::WizardName);
    if (stored.empty()) {
        if (askWhenMissing && alertShow(Alert::WizardNotSpecified) == AlertAnswer::First)
            toolLinkHooks().openIconProperties(icon);
        return;
    }
    std::optional<std::string> wizard = checkWizardFile(stored);
    if (!wizard) {
        wizard = wizLocateWizard(wizMakeWizardPathAbsolute(stored), FileDialogTitle::WhereIsWizard);
        if (!wizard) return;
        (void)iconPropSetString(icon, PropertyTag::WizardName, wizMakeWizardPathRelative(*wizard));
    }
    toolReportLaunch(wizLaunchTool(icon, *wizard, flags), *wizard);
}

}  // namespace loom
