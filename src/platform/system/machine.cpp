/*
 * Answers what the program asks about memory, the kernel, the user's folders and its own place,
 * out of libc calls, reports under /proc and environment variables. Each folder worked out here
 * passes through `folderFromHost`, which gives it the drive form and a final separator, so callers
 * can append a name directly. The program's own folders are reckoned from the link /proc/self/exe,
 * unless an override kept in this file's variables is set.
 */
#include "platform/system/machine.h"

#include <dlfcn.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/system/file_system.h"
#include "platform/system/paths.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr std::string_view kOwnSubfolder = "courseloom\\";
constexpr uint64_t kKilobyte = 1024;

std::string folderFromHost(std::string_view hostFolder) {
    return withTrailingSeparator(pathFromHost(hostFolder));
}

/// The folder that an environment variable names; only an absolute one counts.
std::optional<std::string> folderFromVariable(const char* variable) {
    // An empty value fails the test for a slash too, so it counts as unset.
    const char* value = std::getenv(variable);
    if (!value || *value != '/') return std::nullopt;
    return folderFromHost(value);
}

std::string homeFolder() {
    // HOME wins over the user database; a user without an entry there gets the root.
    if (const std::optional<std::string> home = folderFromVariable("HOME")) return *home;
    const passwd* user = getpwuid(getuid());
    return folderFromHost(user ? user->pw_dir : "/");
}

std::string xdgFolder(const char* variable, const char* belowHome) {
    return folderFromVariable(variable).value_or(homeFolder() + belowHome);
}

std::string ownSubfolderOf(const std::string& folder) {
    const std::string subfolder = folder + std::string(kOwnSubfolder);
    // Whoever writes there learns of a failure.
    (void)createFolders(subfolder);
    return subfolder;
}

/// The number in the line "label number" of one of the kernel's reports.
std::optional<uint64_t> kernelFigure(const char* report, std::string_view label) {
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);) {
        // `strtoull` skips the blanks after the label and stops at the unit: "MemAvailable:   2048
        // kB" gives 2048. A report that cannot be opened yields no lines, hence no figure.
        if (line.starts_with(label)) return std::strtoull(line.c_str() + label.size(), nullptr, 10);
    }
    return std::nullopt;
}

}  // namespace

void adviseLargePages(void* start, size_t size) {
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    // `madvise` wants a page-aligned start, so the start is rounded up and the end down. With
    // pages of 4096, a start of 5000 and a size of 10000 give 8192 to 12288, one page. A buffer
    // that holds no whole page is left alone.
    const uintptr_t first = (uintptr_t(start) + page - 1) / page * page;
    const uintptr_t end = (uintptr_t(start) + size) / page * page;
    if (end > first) (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

MemoryStatus memoryStatus() {
    struct sysinfo facts = {};
    sysinfo(&facts);
    // `sysinfo` counts in units of `mem_unit` bytes, while the kernel's report counts in
    // kilobytes.
    const uint64_t unit = facts.mem_unit;
    // Free memory alone leaves out the caches that the kernel would give up.
    const std::optional<uint64_t> available = kernelFigure("/proc/meminfo", "MemAvailable:");
    return {.totalPhysical = facts.totalram * unit,
            .availablePhysical = available ? *available * kKilobyte : facts.freeram * unit,
            .totalSwap = facts.totalswap * unit,
            .availableSwap = facts.freeswap * unit};
}

SystemVersion systemVersion() {
    utsname names = {};
    uname(&names);
    SystemVersion version{names.sysname};
    char dot = 0;
    // A release of "6.8.0-45-generic" gives 6 and 8; `dot` only swallows the point between them.
    std::istringstream(names.release) >> version.major >> dot >> version.minor;
    return version;
}

std::string userFolder(UserFolder folder) {
    switch (folder) {
    // Home is the one folder answered below the switch. It and Temporary are returned without
    // being created.
    case UserFolder::Home: break;
    case UserFolder::Temporary: return folderFromVariable("TMPDIR").value_or(folderFromHost(P_tmpdir));
    case UserFolder::Settings: return ownSubfolderOf(xdgFolder("XDG_CONFIG_HOME", ".config\\"));
    case UserFolder::Data: return ownSubfolderOf(sharedDataFolder());
    case UserFolder::State: return ownSubfolderOf(xdgFolder("XDG_STATE_HOME", ".local\\state\\"));
    case UserFolder::Cache: return ownSubfolderOf(xdgFolder("XDG_CACHE_HOME", ".cache\\"));
    }
    return homeFolder();
}

std::string sharedDataFolder() { return xdgFolder("XDG_DATA_HOME", ".local\\share\\"); }

std::string systemLibraryFolder() {
    // The file that holds `getpid` is the C library, so its folder is where the host keeps its
    // shared libraries.
    Dl_info cLibrary = {};
    if (!dladdr(reinterpret_cast<void*>(&getpid), &cLibrary)) return folderFromHost("/usr/lib");
    return folderFromHost(std::filesystem::path(cLibrary.dli_fname).parent_path().string());
}

std::string programPath() {
    std::error_code ignored;
    return pathFromHost(std::filesystem::read_symlink("/proc/self/exe", ignored).string());
}

namespace {

// Indexed by the value of `ModuleFolder`; another enumerator needs another slot here and a name in
// `moduleFolderName`.
std::string moduleFolderOverride[2];
std::string dataFolderOverride;

std::filesystem::path programFolder() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
}

std::string_view moduleFolderName(ModuleFolder folder) {
    return folder == ModuleFolder::Plugins ? "plugins" : "modules";
}

}  // namespace

std::string moduleFolder(ModuleFolder folder) {
    // An override is returned exactly as it was set, so it must already be in the drive form with
    // a final separator.
    const std::string& override = moduleFolderOverride[static_cast<size_t>(folder)];
    if (!override.empty()) return override;
    const auto root = programFolder() / COURSELOOM_MODULE_ROOT_FROM_PROGRAM / moduleFolderName(folder);
    return folderFromHost(root.lexically_normal().string());
}

void setModuleFolderForTesting(ModuleFolder folder, std::string_view path) {
    moduleFolderOverride[static_cast<size_t>(folder)] = std::string(path);
}

std::string programDataFolder() {
    if (!dataFolderOverride.empty()) return dataFolderOverride;
    return folderFromHost((programFolder() / COURSELOOM_DATA_ROOT_FROM_PROGRAM).lexically_normal().string());
}

void setProgramDataFolderForTesting(std::string_view path) { dataFolderOverride = std::string(path); }

std::optional<std::string> environmentValue(std::string_view name) {
    const char* value = std::getenv(toUtf8(name).c_str());
    if (!value) return std::nullopt;
    return fromUtf8(value);
}

void breakIntoDebugger() {
    // Without a tracer the field is 0, and so is the fallback for an unreadable report. The check
    // matters because an unhandled SIGTRAP would end the program.
    if (kernelFigure("/proc/self/status", "TracerPid:").value_or(0) != 0) std::raise(SIGTRAP);
}

}  // namespace loom
