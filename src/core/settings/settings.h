#pragma once

// The program's private settings file. Without one every read gives its default, and the first write
// creates it. A file beside the program only presets the user's own and is never written. Names that
// the string table holds are passed by way of `strLoadText`.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/file_ref.h"

namespace loom {

/// A copy of the program that was started for a target icon keeps settings of its own.
enum class SettingsProfile : uint8_t { Author, Wizard };

/// Chooses the file. Reads and writes before this call use that of `SettingsProfile::Author`.
void settingsOpen(SettingsProfile profile = SettingsProfile::Author);
void settingsClose();

/// Where the file is or will be: in the user's settings folder, unless it exists only beside the program.
FileRef settingsLocate();

/// Nothing while there is no settings file.
std::optional<FileRef> settingsFileRef();

std::string readSetting(std::string_view section, std::string_view key, std::string_view fallback = {});

/// Numbers are kept in 16 bits: only that much of the default and of a written number counts.
int32_t readSettingInt(std::string_view section, std::string_view key, int32_t fallback);
bool writeSettingInt(std::string_view section, std::string_view key, int32_t number);

/// True unless the value is "no", in any case.
bool settingNotNo(std::string_view section, std::string_view key);

/// The keys of a section in the order of the file.
std::vector<std::string> settingKeys(std::string_view section);

/// A path in the settings file is written as this machine writes it (/home/ann/lessons/), so that a person
/// can read and edit it; either that form or the program's own reads back in the program's. A path that is
/// part of a longer value goes through `pathForPeople` and `pathFromPeople`.
std::string readPathSetting(std::string_view section, std::string_view key, std::string_view fallback = {});
bool writePathSetting(std::string_view section, std::string_view key, std::optional<std::string_view> path);

/// No value removes the key. False when the file cannot be written.
bool writeSetting(std::string_view section, std::string_view key, std::optional<std::string_view> value);
bool removeSettingSection(std::string_view section);

}  // namespace loom
