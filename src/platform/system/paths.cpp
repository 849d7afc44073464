/*
 * Translates between the program's paths, with a drive, backslashes and text in the code page, and
 * the host's. `absolutePath` comes first on most ways through: it settles drive, base folder and
 * dots, and `normalized` writes the result. `pathToHost` then finds the entry on disk, without
 * regard to case where the exact spelling is missing. The forms for people, fields and lists are
 * built on these two. Only the root drive has a counterpart on the host.
 */
#include "platform/system/paths.h"

#include <filesystem>
#include <vector>

#include "platform/system/kept_listings.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

namespace fs = std::filesystem;

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kRootDrive = kRootFolder.substr(0, kDriveLength);

// Looks for the last separator by whole characters, since the last byte alone may be the second
// half of a double-byte character.
bool endsWithSeparator(std::string_view path) {
    return !path.empty() && findLastPathSeparator(path) == path.size() - 1;
}

/// The names between the separators, with every "." and ".." worked out.
std::vector<std::string_view> partsOf(std::string_view path) {
    // The parts are views into `path`, whose text must outlive them.
    std::vector<std::string_view> parts;
    for (size_t start = 0; start < path.size();) {
        const size_t end = std::min(findPathSeparator(path, start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            // A ".." with nothing before it is dropped, so no path climbs above its root:
            // "\..\a\.\b\..\c" gives a and c.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

std::string normalized(std::string_view volume, std::string_view rest) {
    const std::vector<std::string_view> parts = partsOf(rest);
    std::string path(volume);
    for (const std::string_view part : parts) path.append(1, '\\').append(part);
    // A path without names becomes the root itself; otherwise the final separator stays only if
    // `rest` had one.
    if (parts.empty() || endsWithSeparator(rest)) path += '\\';
    return path;
}

bool hostEntryExists(const fs::path& path) {
    std::error_code ignored;
    // `symlink_status` does not follow the link, so a link whose target is gone still counts as an
    // entry.
    return fs::exists(fs::symlink_status(path, ignored));
}

/// The host's name for an entry of a folder. Among several that differ only in case, the choice is
/// always the same.
std::string lookUp(const fs::path& folder, std::string_view name) {
    const std::string exact = nameToHost(name);
    if (hostEntryExists(folder / exact)) return exact;

    const std::string wanted = textToUpper(nameFromHost(exact));
    // An answer from the kept listing spares reading the folder; an empty one means no match, and
    // the name stays as given.
    if (const std::optional<std::string> kept = keptListingLookUp(folder, wanted))
        return kept->empty() ? exact : *kept;
    std::optional<std::string> found;
    std::error_code problem;
    for (fs::directory_iterator entry(folder, problem), end; entry != end; entry.increment(problem)) {
        const std::string candidate = entry->path().filename();
        if (textToUpper(nameFromHost(candidate)) != wanted) continue;
        // A folder is read in no fixed order, so the smallest name by bytes wins: "README" before
        // "Readme".
        if (!found || candidate < *found) found = candidate;
    }
    return found.value_or(exact);
}

constexpr char kHostSeparator = '/';
constexpr char kProgramSeparator = '\\';

bool isAbsolute(std::string_view path) {
    return pathHasDrive(path) || (!path.empty() && isPathSeparator(path.front()));
}

/// Whether the text begins with a scheme, as an address does ("http:"), which is longer than a drive.
bool hasScheme(std::string_view text) {
    // In "http:" the colon comes later than a drive's would. A separator before any colon means an
    // ordinary path.
    const size_t end = text.find_first_of(":\\/");
    return end != npos && end > kDriveLength - 1 && text[end] == ':';
}

/// The path with every separator spelt `separator`; the second byte of a double-byte character stays. An
/// address stays as it is.
std::string withSeparators(std::string_view path, char separator) {
    if (hasScheme(path)) return std::string(path);
    std::string spelt(path);
    for (size_t at = findPathSeparator(spelt); at != npos; at = findPathSeparator(spelt, at + 1))
        spelt[at] = separator;
    return spelt;
}

}  // namespace

// Steps by whole characters, so `from` must be the start of one, not the second byte of a
// double-byte character.
size_t findPathSeparator(std::string_view path, size_t from) {
    for (size_t at = from; at < path.size(); at += charSizeAt(path, at)) {
        if (isPathSeparator(path[at])) return at;
    }
    return npos;
}

// Searches from the front, because going backwards could not tell a separator from the second byte
// of a character.
size_t findLastPathSeparator(std::string_view path) {
    size_t last = npos;
    for (size_t at = findPathSeparator(path); at != npos; at = findPathSeparator(path, at + 1)) last = at;
    return last;
}

// An empty path stays empty; a separator would turn it into the root.
std::string withTrailingSeparator(std::string_view path) {
    return std::string(path) + (path.empty() || endsWithSeparator(path) ? "" : "\\");
}

std::string absolutePath(std::string_view path, std::string_view baseFolder) {
    // The volume's single backslash and the one that `normalized` puts before the first name make
    // up the leading pair.
    if (pathHasServer(path)) return normalized("\\", path);

    std::string drive(kRootDrive);
    if (pathHasDrive(path)) {
        drive.front() = charToUpper(path.front());
        path.remove_prefix(kDriveLength);
    }
    const bool rooted = !path.empty() && isPathSeparator(path.front());
    // A path on another drive starts at that drive's root even without a separator, because the
    // base folder is not applied to it.
    if (rooted || drive != kRootDrive) return normalized(drive, path);

    const std::string base = baseFolder.empty() ? currentFolder() : absolutePath(baseFolder);
    // The joined path is absolute, so this call goes no deeper. "..\b.txt" against "\docs\a"
    // becomes "\docs\a\..\b.txt" and then "\docs\b.txt".
    return absolutePath(withTrailingSeparator(base) + std::string(path));
}

std::string pathFromHost(std::string_view hostPath) {
    const std::string path = nameFromHost(hostPath);
    // An absolute host path must not need `currentFolder`, which itself calls this function.
    return hostPath.starts_with('/') ? normalized(kRootDrive, path) : absolutePath(path);
}

std::optional<std::string> pathToHost(std::string_view path) {
    const std::string absolute = absolutePath(path);
    // A null character would cut the name short in the host's calls, so such a path has no host
    // form.
    if (!absolute.starts_with(kRootFolder) || absolute.find('\0') != npos) return std::nullopt;

    const std::string_view rest = std::string_view(absolute).substr(kDriveLength);
    const std::string exact = nameToHost(rest);
    // When the whole path exists as spelt, the search folder by folder is spared.
    if (hostEntryExists(exact)) return exact;

    fs::path found = "/";
    // Each name is looked up in the folder found so far, so case may differ at any level. A name
    // that matches nothing is kept as given, which lets paths to missing entries through.
    for (const std::string_view part : partsOf(rest)) found /= lookUp(found, part);
    if (endsWithSeparator(rest)) found /= "";
    return found.string();
}

std::optional<std::string> pathToHostForWriting(std::string_view path) {
    const std::string absolute = absolutePath(path);
    // `absolutePath` always writes at least one separator, so the search cannot come back empty.
    const size_t nameStart = findLastPathSeparator(absolute) + 1;
    if (nameStart == absolute.size()) return pathToHost(absolute);
    const std::optional<std::string> folder = pathToHost(std::string_view(absolute).substr(0, nameStart));
    if (!folder) return std::nullopt;
    // Only the folder is matched without regard to case; the last name keeps the caller's
    // spelling, even beside an entry that differs only in case.
    return (fs::path(*folder) / nameToHost(std::string_view(absolute).substr(nameStart))).string();
}

std::string pathForDisplay(std::string_view path) {
    if (path.empty()) return {};
    return pathToHost(path).value_or(toUtf8(path));
}

std::string pathForPeople(std::string_view path) {
    if (!isAbsolute(path)) return std::string(path);
    const std::optional<std::string> hostPath = pathToHost(path);
    if (!hostPath) return std::string(path);
    // The host's spelling is shown only if the code page can hold all of it.
    if (std::optional<std::string> shown = fromUtf8Exact(*hostPath)) return *std::move(shown);
    // A name beyond the code page keeps its alias in the host's form of the path; a field of file names and
    // an alert show the alias as the host writes the name.
    return withSeparators(std::string_view(absolutePath(path)).substr(kDriveLength), kHostSeparator);
}

std::string pathFromPeople(std::string_view text) {
    // Text without a leading slash, such as a relative name or an address, comes back unchanged.
    return text.starts_with('/') ? absolutePath(text) : std::string(text);
}

std::string pathForField(std::string_view path) {
    return isAbsolute(path) ? pathForPeople(path) : withSeparators(path, kHostSeparator);
}

std::string pathFromField(std::string_view text) {
    // Relative text gets its backslashes back here, the reverse of what `pathForField` does to it.
    return isAbsolute(text) ? pathFromPeople(text) : withSeparators(text, kProgramSeparator);
}

namespace {

constexpr char kPathListSeparator = ';';

/// Each path of the list as `convert` gives it; the separators and empty entries stay.
std::string eachPathOf(std::string_view list, std::string (*convert)(std::string_view)) {
    std::string converted;
    // Running up to and including the size keeps an empty last entry: "a;" is converted as "a" and
    // "", and comes out with its separator.
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(kPathListSeparator, start), list.size());
        if (start > 0) converted += kPathListSeparator;
        converted += convert(list.substr(start, end - start));
        start = end + 1;
    }
    return converted;
}

}  // namespace

std::string pathListForPeople(std::string_view list) { return eachPathOf(list, pathForPeople); }
std::string pathListFromPeople(std::string_view text) { return eachPathOf(text, pathFromPeople); }

std::string currentFolder() {
    std::error_code problem;
    const fs::path folder = fs::current_path(problem);
    // Only an absolute folder goes on to `pathFromHost`; a relative one would lead back here
    // without end.
    if (problem || !folder.is_absolute()) return std::string(kRootFolder);
    return withTrailingSeparator(pathFromHost(folder.string()));
}

}  // namespace loom
