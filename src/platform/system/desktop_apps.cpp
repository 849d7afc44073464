#include "platform/system/desktop_apps.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

namespace loom {
namespace {

/// The files of defaults and of the types that entries open, in the data folders' `applications` folders
/// and in the configuration folders, and their groups.
struct MimeFile {
    std::string_view name;
    std::string_view group;
};
constexpr MimeFile kDefaults = {"mimeapps.list", "Default Applications"};
constexpr MimeFile kAdded = {"mimeapps.list", "Added Associations"};
constexpr MimeFile kCache = {"mimeinfo.cache", "MIME Cache"};
constexpr std::string_view kApplications = "/applications";

/// A desktop entry's group, and its key of the command line.
constexpr std::string_view kEntryGroup = "Desktop Entry";
constexpr std::string_view kExecKey = "Exec";

using Folders = std::vector<std::string>;

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

Folders split(std::string_view list, char separator) {
    Folders parts;
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(separator, start), list.size());
        if (const std::string_view part = trimmed(list.substr(start, end - start)); !part.empty())
            parts.emplace_back(part);
        start = end + 1;
    }
    return parts;
}

/// An absolute folder that the variable names, else the fallback; the base folders of the desktop's
/// specifications take a variable that is unset or empty for one that is not there.
Folders foldersOf(const char* variable, Folders fallback) {
    Folders folders;
    if (const char* value = std::getenv(variable))
        for (std::string& folder : split(value, ':'))
            if (folder.front() == '/') folders.push_back(std::move(folder));
    return folders.empty() ? fallback : folders;
}

std::string home() {
    const char* value = std::getenv("HOME");
    return value && *value == '/' ? value : "";
}

Folders configFolders() {
    Folders folders = foldersOf("XDG_CONFIG_HOME", {home() + "/.config"});
    for (std::string& folder : foldersOf("XDG_CONFIG_DIRS", {"/etc/xdg"}))
        folders.push_back(std::move(folder));
    return folders;
}

Folders applicationFolders() {
    Folders folders;
    for (const std::string& data : foldersOf("XDG_DATA_HOME", {home() + "/.local/share"}))
        folders.push_back(data + std::string(kApplications));
    for (const std::string& data : foldersOf("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"}))
        folders.push_back(data + std::string(kApplications));
    return folders;
}

/// The files of defaults, most binding first: in each folder the current desktop's own before the common one.
std::vector<std::string> defaultsFiles() {
    Folders desktops;
    if (const char* current = std::getenv("XDG_CURRENT_DESKTOP")) desktops = split(current, ':');
    std::vector<std::string> files;
    Folders folders = configFolders();
    for (std::string& folder : applicationFolders()) folders.push_back(std::move(folder));
    for (const std::string& folder : folders) {
        for (std::string desktop : desktops) {
            for (char& c : desktop) c = char(std::tolower(static_cast<unsigned char>(c)));
            files.push_back(folder + "/" + desktop + "-" + std::string(kDefaults.name));
        }
        files.push_back(folder + "/" + std::string(kDefaults.name));
    }
    return files;
}

/// A value of a file of groups in brackets and key=value lines, as the desktop's files are; none when the
/// file or the key is not there.
std::optional<std::string> valueOf(const std::string& file, std::string_view group, std::string_view key) {
    std::ifstream in(file);
    bool inGroup = false;
    for (std::string line; std::getline(in, line);) {
        const std::string_view text = trimmed(line);
        if (text.empty() || text.front() == '#') continue;
        if (text.front() == '[') {
            inGroup = text == "[" + std::string(group) + "]";
            continue;
        }
        const size_t equals = text.find('=');
        if (inGroup && equals != std::string_view::npos && trimmed(text.substr(0, equals)) == key)
            return std::string(trimmed(text.substr(equals + 1)));
    }
    return std::nullopt;
}

/// The escapes of a desktop entry's texts: \s, \n, \t, \r and \\.
std::string unescaped(std::string_view text) {
    std::string plain;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\' || at + 1 == text.size()) {
            plain += text[at];
            continue;
        }
        switch (const char escaped = text[++at]) {
        case 's': plain += ' '; break;
        case 'n': plain += '\n'; break;
        case 't': plain += '\t'; break;
        case 'r': plain += '\r'; break;
        default: plain += escaped; break;
        }
    }
    return plain;
}

/// The Exec line of the installed desktop entry of that name; empty when there is none.
std::string commandOfEntry(std::string_view id) {
    if (id.empty() || id.find('/') != std::string_view::npos) return {};
    for (const std::string& folder : applicationFolders()) {
        const std::optional<std::string> exec =
            valueOf(folder + "/" + std::string(id), kEntryGroup, kExecKey);
        if (exec) return unescaped(*exec);
    }
    return {};
}

/// The command of the first installed entry that one of the files names for the type in that group.
std::string firstCommandIn(const std::vector<std::string>& files, std::string_view group,
                           std::string_view mimeType) {
    for (const std::string& file : files) {
        const std::optional<std::string> ids = valueOf(file, group, mimeType);
        for (const std::string& id : split(ids.value_or(""), ';'))
            if (std::string command = commandOfEntry(id); !command.empty()) return command;
    }
    return {};
}

}  // namespace

std::string desktopOpenCommand(std::string_view mimeType) {
    const std::vector<std::string> defaults = defaultsFiles();
    std::vector<std::string> caches;
    for (const std::string& folder : applicationFolders())
        caches.push_back(folder + "/" + std::string(kCache.name));
    const std::pair<const std::vector<std::string>*, std::string_view> sources[] = {
        {&defaults, kDefaults.group}, {&defaults, kAdded.group}, {&caches, kCache.group}};
    for (const auto& [files, group] : sources)
        if (std::string command = firstCommandIn(*files, group, mimeType); !command.empty()) return command;
    return {};
}

}  // namespace loom
