/*
 * Decides where state files go, on two levels. `exRecordsFolderInit` settles a common folder, and
 * `exStateFileFor` looks for a setting under the course's own base name before it falls back on
 * that folder, so the first must have run before the second is called.
 */
#include "engine/run/records_folder.h"

#include "core/settings/folders.h"
#include "core/settings/settings.h"
#include "engine/state/state_file.h"
#include "storage/document/course.h"
#include "toolkit/dialog/file_dialogs.h"

namespace loom {
namespace {

constexpr std::string_view kLocationKey = "RecordsLocation";
constexpr std::string_view kRecordsSubfolder = "V65I_DATA\\";
/// A longer folder leaves no room for the subfolder.
constexpr size_t kMaxParentLength = 250;

/// For the courses that have no setting of their own.
FileRef commonFolder;

// The Windows folder stands in when there is no data folder. The subfolder adds 10 characters: a
// path of 250 grows to 260, while one of 251 is used as it is.
FileRef standardFolder() {
    FileRef folder = appDataFolderRef(true);
    if (folder.empty()) folder = windowsFolderRef();
    if (folder.path.size() <= kMaxParentLength) folder.path += kRecordsSubfolder;
    return folder;
}

}  // namespace

void exRecordsFolderInit() {
    const std::string chosen = readPathSetting(stdfilFoldersSection(), kLocationKey);
    commonFolder = chosen.empty() ? standardFolder() : fileRefFromFolder(chosen);
}

FileRef exRecordsFolder() {
    const std::optional<FileRef>& stateFile = currentCourse().stateRef;
    return stateFile ? fileRefFromFolder(fileRefGetFolder(*stateFile)) : commonFolder;
}

Result<FileRef> exStateFileFor(const FileRef& course) {
    const std::string chosen = readPathSetting(fileRefGetBaseName(course), kLocationKey);
    return exStateFileName(chosen.empty() ? commonFolder : fileRefFromFolder(chosen), fileRefGetName(course));
}

}  // namespace loom
