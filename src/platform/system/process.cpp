#include "platform/system/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "platform/base/scope.h"
#include "platform/system/host_errors.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

std::set<pid_t> runningChildren;
/// How each child that ended did, until somebody asks.
std::map<pid_t, int> endedChildren;

constexpr int kEndedBySignal = -1;

void collectEndedChildren() {
    std::erase_if(runningChildren, [](pid_t child) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == 0) return false;
        if (ended == child) endedChildren[child] = WIFEXITED(status) ? WEXITSTATUS(status) : kEndedBySignal;
        return true;
    });
}

Result<ProcessId> spawn(std::vector<std::string> commandLine, const std::string& hostFolder) {
    std::vector<char*> words;
    for (std::string& word : commandLine) words.push_back(word.data());
    words.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const ScopeExit cleanUp([&actions] { posix_spawn_file_actions_destroy(&actions); });
    if (!hostFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, hostFolder.c_str());

    collectEndedChildren();
    pid_t child = 0;
    const int problem = posix_spawnp(&child, words.front(), &actions, nullptr, words.data(), environ);
    if (problem != 0) return errorFromHost(problem);
    runningChildren.insert(child);
    return ProcessId(child);
}

Result<ProcessId> openWithDesktop(std::string target) {
    const Result<ProcessId> opener = startProgram(kDesktopOpener, {std::move(target)});
    return opener.error() == Error::FileNotFound ? Error::NoApplication : opener;
}

}  // namespace

Result<ProcessId> startProgram(std::string_view program, const std::vector<std::string>& arguments,
                               std::string_view folder) {
    const bool bareName = findPathSeparator(program) == std::string_view::npos;
    const std::optional<std::string> hostProgram = bareName ? nameToHost(program) : pathToHost(program);
    const std::optional<std::string> hostFolder = folder.empty() ? "" : pathToHost(folder);
    if (!hostProgram || !hostFolder) return Error::PathNotFound;

    std::vector<std::string> commandLine = {*hostProgram};
    commandLine.insert(commandLine.end(), arguments.begin(), arguments.end());
    return spawn(std::move(commandLine), *hostFolder);
}

bool isProgramOnPath(std::string_view name) {
    const char* const searchPath = getenv("PATH");
    if (searchPath == nullptr) return false;
    const std::string hostName = nameToHost(name);
    std::string_view folders = searchPath;
    while (!folders.empty()) {
        const size_t end = std::min(folders.find(':'), folders.size());
        const std::string folder(folders.substr(0, end));
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + hostName;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        folders.remove_prefix(std::min(end + 1, folders.size()));
    }
    return false;
}

bool isProcessRunning(ProcessId process) {
    collectEndedChildren();
    return runningChildren.contains(pid_t(process));
}

std::optional<int> processExitStatus(ProcessId process) {
    collectEndedChildren();
    const auto found = endedChildren.find(pid_t(process));
    if (found == endedChildren.end()) return std::nullopt;
    const int status = found->second;
    endedChildren.erase(found);
    return status;
}

ProcessId currentProcessId() { return ProcessId(getpid()); }

Result<ProcessId> openDocument(std::string_view path) {
    const std::optional<std::string> hostPath = pathToHost(path);
    if (!hostPath) return Error::PathNotFound;
    if (access(hostPath->c_str(), F_OK) != 0) return lastHostError(*hostPath);
    return openWithDesktop(*hostPath);
}

bool isProgramFile(std::string_view path) {
    const std::string hostPath = pathToHost(path).value_or("");
    std::error_code ignored;
    return std::filesystem::is_regular_file(hostPath, ignored) && access(hostPath.c_str(), X_OK) == 0;
}

std::vector<std::string> splitArguments(std::string_view line) {
    std::vector<std::string> arguments;
    bool inArgument = false;
    bool inQuotes = false;
    for (const char c : line) {
        if (!inQuotes && (c == ' ' || c == '\t')) {
            inArgument = false;
            continue;
        }
        if (!std::exchange(inArgument, true)) arguments.emplace_back();
        if (c == '"') {
            inQuotes = !inQuotes;
        } else {
            arguments.back() += c;
        }
    }
    return arguments;
}

}  // namespace loom
