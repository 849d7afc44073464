/*
 * Reads a folder's names, sorts them, and keeps those that match a wildcard pattern and whose
 * status can be read. Matching compares upper-cased copies, while the entries keep their own
 * spelling. An unreadable folder fails the whole listing, but an unreadable status only drops its
 * entry.
 */
#include <algorithm>
#include <filesystem>

#include "platform/system/file_system.h"
#include "platform/system/host_errors.h"
#include "platform/system/paths.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr std::string_view kAnyExtension = ".*";

bool matchesExactly(std::string_view name, std::string_view pattern) {
    // After a mismatch the last star takes one more character, and matching goes on from there.
    std::optional<std::string_view> afterStar;
    std::string_view nameAtStar;
    while (!name.empty()) {
        const std::string_view character = name.substr(0, charSizeAt(name));
        if (pattern.starts_with('*')) {
            pattern.remove_prefix(1);
            afterStar = pattern;
            nameAtStar = name;
        } else if (pattern.starts_with('?') || pattern.starts_with(character)) {
            pattern.remove_prefix(pattern.starts_with('?') ? 1 : character.size());
            name.remove_prefix(character.size());
        } else if (afterStar) {
            // With "*b" and "abcb" the star first takes "a"; the first "b" then matches but leaves
            // "cb" over, so the star grows to "ab" and "abc", and the last "b" fits.
            nameAtStar.remove_prefix(charSizeAt(nameAtStar));
            name = nameAtStar;
            pattern = *afterStar;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which can stand for nothing, may remain: "a" matches
    // "a**" but not "a?".
    return pattern.find_first_not_of('*') == std::string_view::npos;
}

Result<std::vector<std::string>> sortedNamesIn(const std::string& hostFolder) {
    std::vector<std::string> names;
    std::error_code problem;
    for (std::filesystem::directory_iterator entry(hostFolder, problem), end; entry != end;
         entry.increment(problem)) {
        names.push_back(nameFromHost(entry->path().filename().string()));
    }
    // A failed read also ends the loop, so the error must be checked before a partial list is
    // used.
    if (problem == std::errc::no_such_file_or_directory) return Error::PathNotFound;
    if (problem) return errorFromHost(problem.value());

    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = textToUpper(a).compare(textToUpper(b));
        return order != 0 ? order < 0 : a < b;
    });
    // The iterator leaves these two out, and adding them after the sort keeps them ahead of names
    // such as "!a".
    if (hostFolder != "/") names.insert(names.begin(), {".", ".."});
    return names;
}

}  // namespace

bool fileNameMatches(std::string_view name, std::string_view pattern) {
    if (matchesExactly(textToUpper(name), textToUpper(pattern))) return true;
    // "read.*" fails on "READ" for want of a dot, so the name is tried again with "read".
    if (!pattern.ends_with(kAnyExtension) || name.find('.') != std::string_view::npos) return false;
    pattern.remove_suffix(kAnyExtension.size());
    return matchesExactly(textToUpper(name), textToUpper(pattern));
}

Result<std::vector<FolderEntry>> listFolder(std::string_view folder, std::string_view pattern) {
    const std::optional<std::string> hostFolder = pathToHost(folder);
    if (!hostFolder) return Error::PathNotFound;
    const Result<std::vector<std::string>> names = sortedNamesIn(*hostFolder);
    if (!names) return names.error();

    const std::string prefix = withTrailingSeparator(pathFromHost(*hostFolder));
    std::vector<FolderEntry> entries;
    for (const std::string& name : *names) {
        if (!fileNameMatches(name, pattern)) continue;
        // A link that leads nowhere is left out.
        if (const Result<FileStatus> status = fileStatus(prefix + name)) entries.push_back({name, *status});
    }
    return entries;
}

}  // namespace loom
