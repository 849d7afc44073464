#pragma once

// Settings files: sections in brackets and key=value lines. They are UTF-8 on disk (one that is not is
// taken to be in the code page). Names compare without regard to case. A missing or damaged file reads
// as an empty one.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"

namespace loom {

/// The value without the blanks and the pair of quotes around it.
std::optional<std::string> iniRead(std::string_view path, std::string_view section, std::string_view key);

/// The number that the value begins with, 0 when it begins with none; `fallback` without a value.
int32_t iniReadInt(std::string_view path, std::string_view section, std::string_view key, int32_t fallback);

/// The keys of a section in the order of the file.
std::vector<std::string> iniKeys(std::string_view path, std::string_view section);

/// Sets a key, or removes it when there is no value. The file is created or replaced in one step, and
/// its other lines stay as they are. Line breaks in the texts are written as blanks. A value with blanks
/// or a pair of quotes around it is written in quotes, so that it reads back as it was.
Error iniWrite(std::string_view path, std::string_view section, std::string_view key,
               std::optional<std::string_view> value);

Error iniRemoveSection(std::string_view path, std::string_view section);

}  // namespace loom
