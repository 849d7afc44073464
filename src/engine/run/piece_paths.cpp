/*
 * Turns file references and course settings into the text and numbers that scripts read, leaving
 * the lookups to the settings, course and records folder code. The one state kept here is the
 * folder that was current when `exOrigWorkingDirInit` ran; before that call the reference is
 * empty, so it must run before the current folder can change.
 */
#include "engine/run/piece_paths.h"

#include "core/files/fs_paths.h"
#include "core/settings/folders.h"
#include "engine/run/records_folder.h"
#include "engine/variables/variables.h"
#include "lang/values/conversion.h"
#include "storage/document/course.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"

namespace loom {
namespace {

FileRef startingFolder;

// A cleared variable counts as not set, and the option then comes from the top icon of the course
// file.
int settingOf(SysVar variable, IconFlag option) {
    const Value given = exVarGetUser({}, variableId(variable));
    return given.isCleared() ? iconGetInfo(topIcon(kCourseFile), option) : valueToInteger(given);
}

}  // namespace

int exPathType() { return settingOf(SysVar::PathType, sel::kUncPaths); }
int exFileNameType() { return settingOf(SysVar::FileNameType, sel::kLongFileNames); }

void exOrigWorkingDirInit() { startingFolder = fsDriveCwd(); }

std::string exFolderText(const FileRef& ref) { return fileRefGetFolder(ref); }

std::string exCourseFileName() { return courseTitle(true); }
std::string exCourseFileString() { return exFolderText(currentCourse().ref); }
std::string exRecordsLocationText() { return exFolderText(exRecordsFolder()); }
std::string exUserAppDataText() { return exFolderText(appDataFolderRef(false)); }
std::string exOrigWorkingDirText() { return exFolderText(startingFolder); }

}  // namespace loom
