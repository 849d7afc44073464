#pragma once

// What the program may know about the machine, the user and its own place.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace loom {

struct MemoryStatus {
    uint64_t totalPhysical = 0;
    uint64_t availablePhysical = 0;
    uint64_t totalSwap = 0;
    uint64_t availableSwap = 0;
};

/// In bytes.
MemoryStatus memoryStatus();

/// Asks for large pages under a large buffer that is about to be filled: most of the time of filling one
/// fast goes into the first touch of each page. Only the whole pages inside the buffer are advised.
void adviseLargePages(void* start, size_t size);

struct SystemVersion {
    std::string name;  ///< "Linux"
    int major = 0;
    int minor = 0;
};

SystemVersion systemVersion();

enum class UserFolder : uint8_t {
    Home,
    Temporary,
    // The program's own subfolders of the XDG folders, made when they are first asked for.
    Settings,
    Data,   ///< Learner records and templates.
    State,  ///< Logs.
    Cache,
};

/// In the drive form, with a final separator.
std::string userFolder(UserFolder folder);

/// The user's folder for the data of all programs, of which `UserFolder::Data` is a subfolder.
std::string sharedDataFolder();

/// The folder of the host's shared libraries.
std::string systemLibraryFolder();

/// The running program's own file, in the drive form.
std::string programPath();

/// The folders of the modules that the program loads, below its library folder beside its own folder, so
/// that a build tree and an install agree.
enum class ModuleFolder : uint8_t {
    Plugins,  ///< Plug-ins (`*.z32`).
    Modules,  ///< Importers, drivers and editors.
};

/// In the drive form, with a final separator. Nothing in the environment moves it.
std::string moduleFolder(ModuleFolder folder);

/// For tests: the folder that `moduleFolder` answers from now on; empty goes back to the program's own.
void setModuleFolderForTesting(ModuleFolder folder, std::string_view path);

/// The program's own read-only files, such as its help pages: share/courseloom/ beside its own folder, so
/// that a build tree and an install agree. In the drive form, with a final separator.
std::string programDataFolder();

/// For tests: the folder that `programDataFolder` answers from now on; empty goes back to the program's own.
void setProgramDataFolderForTesting(std::string_view path);

/// In the code page.
std::optional<std::string> environmentValue(std::string_view name);

/// Stops in the debugger when one is attached; otherwise does nothing.
void breakIntoDebugger();

}  // namespace loom
