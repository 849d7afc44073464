/*
 * Reads and writes the settings file of the current profile. Nothing is cached: each call locates
 * the file again, so a change of profile or a newly created file counts from the next call on.
 * Reads go through `settingsLocate`, which may settle on the preset beside the program, while
 * writes and removals go through `pathForWriting`, which always names the user's own file.
 */
#include "core/settings/settings.h"

#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/settings/folders.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "platform/system/ini_file.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

constexpr int kAuthorFileNameText = 1504;
constexpr int kWizardFileNameText = 1518;
constexpr int kNoText = 56;

SettingsProfile currentProfile = SettingsProfile::Author;

FileRef settingsFileIn(const FileRef& folder) {
    const bool wizard = currentProfile == SettingsProfile::Wizard;
    return fileRefWithName(folder, strLoadText(wizard ? kWizardFileNameText : kAuthorFileNameText));
}

/// The user's own file. Settings that came with the program are carried over into it first.
std::string pathForWriting() {
    const FileRef own = settingsFileIn(windowsFolderRef());
    if (!fsExists(own)) {
        // Should this fail, so does the write that follows.
        if (const Result<Bytes> preset = fsReadFile(settingsLocate())) (void)fsWriteFile(own, *preset);
    }
    return own.path;
}

}  // namespace

void settingsOpen(SettingsProfile profile) { currentProfile = profile; }
void settingsClose() { currentProfile = SettingsProfile::Author; }

FileRef settingsLocate() {
    const FileRef own = settingsFileIn(windowsFolderRef());
    if (fsExists(own)) return own;
    const FileRef preset = settingsFileIn(moduleFolderRef());
    // With neither file there, the answer is the place where the first write will create one.
    return fsExists(preset) ? preset : own;
}

std::optional<FileRef> settingsFileRef() {
    const FileRef file = settingsLocate();
    return fsExists(file) ? std::optional(file) : std::nullopt;
}

std::string readSetting(std::string_view section, std::string_view key, std::string_view fallback) {
    return iniRead(settingsLocate().path, section, key).value_or(std::string(fallback));
}

int32_t readSettingInt(std::string_view section, std::string_view key, int32_t fallback) {
    // The cast wraps, so a default of -1 is passed on as 65535.
    return iniReadInt(settingsLocate().path, section, key, uint16_t(fallback));
}

bool settingNotNo(std::string_view section, std::string_view key) {
    // A missing key reads as an empty text, which differs from the word compared with, so the
    // setting counts as on.
    return !strEqualNoCase(readSetting(section, key), strLoadText(kNoText));
}

std::vector<std::string> settingKeys(std::string_view section) {
    return iniKeys(settingsLocate().path, section);
}

bool writeSetting(std::string_view section, std::string_view key, std::optional<std::string_view> value) {
    return !failed(iniWrite(pathForWriting(), section, key, value));
}

std::string readPathSetting(std::string_view section, std::string_view key, std::string_view fallback) {
    // The fallback passes through the conversion too, so it may be given in either form of path.
    return pathFromPeople(readSetting(section, key, fallback));
}

bool writePathSetting(std::string_view section, std::string_view key, std::optional<std::string_view> path) {
    // No value must stay no value, since that is what removes the key.
    if (!path) return writeSetting(section, key, std::nullopt);
    return writeSetting(section, key, pathForPeople(*path));
}

bool writeSettingInt(std::string_view section, std::string_view key, int32_t number) {
    // Numbers are written unsigned: -1 becomes "65535" and 70000 becomes "4464".
    return writeSetting(section, key, std::to_string(uint16_t(number)));
}

bool removeSettingSection(std::string_view section) {
    // This too copies the preset first, so the section disappears from the user's file while the
    // preset's other sections remain in force.
    return !failed(iniRemoveSection(pathForWriting(), section));
}

}  // namespace loom
