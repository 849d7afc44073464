// File references as the user reads them.

#include "core/files/file_ref.h"
#include "core/text/strings.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

constexpr std::string_view kGap = "...";
constexpr std::string_view kUnknown = "Unknown";

/// The volume, each folder and the name; each but the name with the separator that follows it, so that a
/// URL keeps its slashes.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    const size_t serverRoot = fileRefVolumeLength({.path = std::string(path)});
    size_t start = 0;
    for (size_t end = serverRoot ? serverRoot - 1 : findPathSeparator(path); end != kNotFound;
         end = findPathSeparator(path, start)) {
        parts.push_back(path.substr(start, end + 1 - start));
        start = end + 1;
    }
    parts.push_back(path.substr(start));
    return parts;
}

std::string cut(std::string_view text, size_t maxLength) {
    return std::string(text.size() <= maxLength ? text : text.substr(0, strFitBytes(text, maxLength)));
}

std::string withDoubledAmpersands(std::string_view text) {
    std::string doubled;
    for (const char c : text) doubled.append(c == '&' ? 2 : 1, c);
    return doubled;
}

}  // namespace

std::string fsCompactPath(std::string_view path, size_t maxLength) {
    if (path.size() <= maxLength) return std::string(path);

    // Parts are taken from both ends in turn, as long as they fit. The gap takes the separator of the
    // part before it.
    const std::vector<std::string_view> parts = splitPath(path);
    std::string head;
    std::string tail(parts.back());
    size_t first = 0;
    size_t last = parts.size() - 1;
    for (bool fromStart = true; first < last; fromStart = !fromStart) {
        const std::string_view part = fromStart ? parts[first++] : parts[--last];
        const size_t gapSize = kGap.size() + 1;
        if (head.size() + part.size() + gapSize + tail.size() > maxLength) break;
        if (fromStart) {
            head += part;
        } else {
            tail.insert(0, part);
        }
    }
    return head.empty() ? cut(tail, maxLength) : head + std::string(kGap) + head.back() + tail;
}

std::string fileRefGetPart(const FileRef& ref, FileRefPart part, size_t maxLength) {
    if (fileRefIsMemory(ref)) return cut("Memory Based File", maxLength);
    if (part == FileRefPart::Path) return cut(ref.path, maxLength);
    if (ref.empty()) return cut(kUnknown, maxLength);
    if (part == FileRefPart::Name) {
        // A URL that ends with a separator, as a site's address does, has no last part to show.
        const std::string name = fileRefGetName(ref);
        return cut(name.empty() && fileRefIsUrl(ref) ? kUnknown : std::string_view(name), maxLength);
    }
    return withDoubledAmpersands(fsCompactPath(ref.path, maxLength));
}

}  // namespace loom
