#pragma once

// The text files of the folder resources/, compiled into the program. They are UTF-8 with LF line ends.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace loom {

struct ResourceFile {
    std::string_view path;  ///< Below resources/, such as "strings/errors.txt".
    std::string_view text;
};

/// All of them, sorted by path.
std::span<const ResourceFile> resourceFiles();

/// Those whose path starts with `prefix`, such as "strings/".
std::span<const ResourceFile> resourceFilesIn(std::string_view prefix);

std::optional<std::string_view> resourceText(std::string_view path);

/// The lines of a resource text, less the empty ones and the comments, which start with '#'.
std::vector<std::string_view> resourceLines(std::string_view text);

}  // namespace loom
