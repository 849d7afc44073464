#include "shell/menus/recent_files.h"

#include "core/files/file_ref_disk.h"
#include "core/settings/settings.h"
#include "core/text/format.h"
#include "core/text/strings.h"
#include "shell/app/course_host.h"
#include "shell/menus/submenus.h"
#include "storage/document/course.h"
#include "storage/document/file_commands.h"

namespace loom {
namespace {

constexpr std::string_view kSection = "RecentFileList";
constexpr size_t kShownPathLength = 40;

/// As the menu lists them. Another copy of the program may have changed the settings since.
std::vector<std::string> listedPaths;

std::string keyOf(int index) { return fmtPrintf("File%d", index + 1); }

/// The settings keep a value on one line, so that a path with a line break in it would come back with a blank
/// in its place and name no file.
bool settingsKeep(std::string_view path) { return path.find_first_of("\r\n") == std::string_view::npos; }

std::vector<std::string> readPaths(const std::optional<FileRef>& used) {
    std::vector<std::string> paths;
    if (used && settingsKeep(fileRefGetAbsolutePath(*used))) paths.push_back(fileRefGetAbsolutePath(*used));
    for (int index = 0; index < kRecentFileCommands.size() && std::ssize(paths) < kRecentFileCommands.size();
         ++index) {
        const std::string path = readPathSetting(kSection, keyOf(index));
        const auto same = [&path](const std::string& other) { return strEqualNoCase(other, path); };
        if (!path.empty() && std::ranges::none_of(paths, same)) paths.push_back(path);
    }
    return paths;
}

void writePaths(const std::vector<std::string>& paths) {
    for (int index = 0; index < kRecentFileCommands.size(); ++index) {
        const std::string path = index < std::ssize(paths) ? paths[index] : "";
        if (path != readPathSetting(kSection, keyOf(index))) writePathSetting(kSection, keyOf(index), path);
    }
}

/// Shortened, and in the form in which the author knows it.
std::string shownPath(const std::string& path) {
    const FileRef ref = fileRefFromPath(path);
    std::string shown =
        strReplaceChar(fileRefGetPart(ref, FileRefPart::MenuPath, kShownPathLength), '\\', '/');
    return shown.starts_with("C:/") ? shown.substr(2) : shown;
}

}  // namespace

void menuUpdateRecentFiles(const std::optional<FileRef>& used) {
    listedPaths = readPaths(used);
    writePaths(listedPaths);
    const Menu list = submenu(kOpenMenu);
    menuDeleteAll(list, menuFindItem(list, Command::OpenLibrary).value_or(0) + 1);
    if (!listedPaths.empty()) menuAppendSeparator(list);
    for (int index = 0; index < std::ssize(listedPaths); ++index) {
        menuAppendItem(list, kRecentFileCommands.at(index),
                       fmtPrintf("&%d %s", index + 1, shownPath(listedPaths[index])));
    }
}

void menuOpenRecent(Command command) {
    const size_t index = kRecentFileCommands.indexOf(command);
    if (index >= listedPaths.size()) return;
    // Before closing: saving the course under a new name reorders the list.
    const FileRef file = fileRefFromPath(listedPaths[index]);
    if (closeCourseAsking() && failed(fileOpenCourse(file, CourseOpenFlag::FromChooser))) fileOpenCommand();
}

}  // namespace loom
