/*
 * Finds resources by path prefix or exact path and splits their text into lines. The results are
 * views into the original text, which must outlive them.
 */
#include "platform/base/resources.h"

#include <algorithm>

namespace loom {

std::span<const ResourceFile> resourceFilesIn(std::string_view prefix) {
    const auto files = resourceFiles();
    // The binary search needs the files sorted by path, which also keeps those sharing a prefix
    // together.
    const auto first = std::ranges::lower_bound(files, prefix, {}, &ResourceFile::path);
    const auto matches = [&](const ResourceFile& file) { return file.path.starts_with(prefix); };
    return {first, std::partition_point(first, files.end(), matches)};
}

std::optional<std::string_view> resourceText(std::string_view path) {
    const auto found = resourceFilesIn(path);
    // An exact match sorts before longer paths that begin with it, so checking the first suffices.
    if (found.empty() || found.front().path != path) return std::nullopt;
    return found.front().text;
}

std::vector<std::string_view> resourceLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::string_view line = text.substr(0, text.find('\n'));
        if (!line.empty() && line.front() != '#') lines.push_back(line);
        // The last line may have no newline to remove, hence the limit.
        text.remove_prefix(std::min(line.size() + 1, text.size()));
    }
    return lines;
}

}  // namespace loom
