#include "platform/system/shared_library.h"

#include <dlfcn.h>
#include <elf.h>
#include <grp.h>
#include <link.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <compare>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "platform/base/scope.h"
#include "platform/system/elf_tables.h"
#include "platform/system/module_blocks.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

/// Whether the bytes that an ELF object maps are all in its file. The loader maps a cut-off object
/// without a word, and the first touch of a missing page kills the program with a bus error; a file
/// that is not ELF is left for the loader to refuse.
bool mapsOnlyWhatItHolds(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary | std::ios::ate);
    if (!in) return true;
    const auto size = uint64_t(in.tellg());
    Elf64_Ehdr header{};
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return true;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return true;
    if (header.e_phentsize != sizeof(Elf64_Phdr)) return false;
    const uint64_t tableEnd = header.e_phoff + uint64_t(header.e_phnum) * sizeof(Elf64_Phdr);
    if (header.e_phoff > size || tableEnd > size) return false;
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    in.seekg(std::streamoff(header.e_phoff));
    if (!in.read(reinterpret_cast<char*>(segments.data()), std::streamsize(tableEnd - header.e_phoff)))
        return false;
    for (const Elf64_Phdr& segment : segments) {
        if (segment.p_type == PT_LOAD &&
            (segment.p_offset > size || segment.p_filesz > size - segment.p_offset))
            return false;
    }
    return true;
}

struct UnsafeModules {
    UnsafeModuleListener listener;
    std::set<std::string> told;
} unsafeModules;

/// Whether the group is its owner's own: the owner's first group, of which nobody else is a member.
bool isOwnersOwnGroup(uid_t owner, gid_t group) {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    constexpr size_t kFallbackBufferSize = 16384;
    std::vector<char> buffer(suggested > 0 ? size_t(suggested) : kFallbackBufferSize);
    passwd user{};
    passwd* foundUser = nullptr;
    if (getpwuid_r(owner, &user, buffer.data(), buffer.size(), &foundUser) != 0 || !foundUser ||
        user.pw_gid != group)
        return false;
    std::vector<char> groupBuffer(kFallbackBufferSize);
    struct group entry {};
    struct group* foundGroup = nullptr;
    if (getgrgid_r(group, &entry, groupBuffer.data(), groupBuffer.size(), &foundGroup) != 0 || !foundGroup)
        return false;
    return !entry.gr_mem || !entry.gr_mem[0];
}

enum class StickyBit : uint8_t { Ignored, Protects };

/// Whether someone other than root and the owner may write to the file or folder. In a folder with the sticky
/// bit that only matters for what they add: they cannot move away what others own.
bool othersMayWrite(const std::filesystem::path& path, StickyBit sticky) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return true;
    if (sticky == StickyBit::Protects && S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX)) return false;
    if (status.st_mode & S_IWOTH) return true;
    return (status.st_mode & S_IWGRP) && !isOwnersOwnGroup(status.st_uid, status.st_gid);
}

/// Code that others may change or plant runs as the user who loads it, so it is not loaded: neither the file
/// nor the folder it lies in may be open to them, nor any folder above unless its sticky bit keeps what
/// is in it.
bool othersMayChange(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(file, error);
    if (error) return false;  // what is missing is the loader's to refuse
    if (othersMayWrite(file.parent_path(), StickyBit::Ignored) || othersMayWrite(real, StickyBit::Ignored) ||
        othersMayWrite(real.parent_path(), StickyBit::Ignored))
        return true;
    for (std::filesystem::path above = real.parent_path(); above != above.root_path();) {
        above = above.parent_path();
        if (othersMayWrite(above, StickyBit::Protects)) return true;
    }
    return false;
}

/// What the system's loader says of a file that it refuses, as an error of the program. It names a library
/// that it could not open by that library's own name, which is not the file's.
Error loaderRefusal(std::string_view said, std::string_view hostPath) {
    if (said.find("undefined symbol") != std::string_view::npos) return Error::ProcedureNotFound;
    const bool namesItself = said.starts_with(hostPath) && said.substr(hostPath.size()).starts_with(':');
    if (said.find("cannot open shared object file") != std::string_view::npos && !namesItself)
        return Error::ModuleNotFound;
    return Error::BadExecutable;
}

/// What the child that tries an object answers when it has loaded and unloaded it, or its loader refused it:
/// no code of the object's own ends the child so.
constexpr int kTriedWhole = 117;
constexpr auto kLongestTrial = std::chrono::seconds(30);

/// Waits for the child to end, sleeping, for at most the time of a trial; ends it when it does not.
std::optional<int> awaitTrial(pid_t child) {
    const auto deadline = std::chrono::steady_clock::now() + kLongestTrial;
    const int handle = int(syscall(SYS_pidfd_open, child, 0));
    const ScopeExit closeHandle([handle] {
        if (handle >= 0) ::close(handle);
    });
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) break;
        if (ended < 0 && errno != EINTR) {
            status = W_EXITCODE(kTriedWhole, 0);  // reaped elsewhere: nothing is known against it
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(child, SIGKILL);
            (void)waitpid(child, &status, 0);
            return std::nullopt;
        }
        if (handle >= 0) {
            pollfd watch{.fd = handle, .events = POLLIN, .revents = 0};
            (void)poll(&watch, 1, int(left.count()));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return status;
}

/// A file as it stands, such that a change of its bytes, or another file in its place, is another.
struct FileVersion {
    dev_t device;
    ino_t inode;
    off_t size;
    int64_t modified;
    int64_t changed;
    auto operator<=>(const FileVersion&) const = default;
};

std::optional<FileVersion> versionOf(const std::string& hostPath) {
    struct stat facts {};
    if (stat(hostPath.c_str(), &facts) != 0) return std::nullopt;
    constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;
    const auto nanoseconds = [](const timespec& time) {
        return int64_t(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
    };
    return FileVersion{facts.st_dev, facts.st_ino, facts.st_size, nanoseconds(facts.st_mtim),
                       nanoseconds(facts.st_ctim)};
}

struct Trials {
    /// The files whose trial failed, as they stood: a function of such a library that a piece calls again
    /// and again is refused at once, where each call waited for a child that never ends.
    std::set<FileVersion> failed;
    size_t made = 0;
} trials;

/// Whether a child of the program loads and unloads the object and ends as it should. A child that cannot
/// be made leaves the object to be loaded as it would be without the trial.
bool loadsApart(const std::string& hostPath) {
    ++trials.made;
    const pid_t child = fork();
    if (child < 0) return true;
    if (child == 0) {
        if (void* handle = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL)) dlclose(handle);
        _exit(kTriedWhole);
    }
    const std::optional<int> status = awaitTrial(child);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == kTriedWhole;
}

/// Lets go of a reference to a library; once it is unloaded, the blocks that it was lent and never handed
/// back are freed.
void unload(void* handle) {
    dlclose(handle);
    moduleBlocksOfUnloadedFree();
}

bool isLoaded(const std::string& hostPath) {
    void* handle = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return false;
    dlclose(handle);
    return true;
}

void tellUnsafe(const std::string& hostFolder) {
    if (!unsafeModules.listener || !unsafeModules.told.insert(hostFolder).second) return;
    unsafeModules.listener(hostFolder);
}

}  // namespace

size_t libraryTrialsForTesting() { return trials.made; }

UnsafeModuleListener setUnsafeModuleListener(UnsafeModuleListener listener) {
    unsafeModules.told.clear();
    return std::exchange(unsafeModules.listener, std::move(listener));
}

Result<SharedLibrary> SharedLibrary::load(std::string_view path, LoadTrial trial) {
    const std::optional<std::string> hostPath = pathToHost(path);
    if (!hostPath) return Error::PathNotFound;
    const std::filesystem::path file = std::filesystem::absolute(*hostPath);
    if (othersMayChange(file)) {
        tellUnsafe(file.parent_path().string());
        return Error::AccessDenied;
    }
    // Opening what is no file, such as a pipe, would wait for its writer without end.
    std::error_code missing;
    const std::filesystem::file_status kind = std::filesystem::status(file, missing);
    if (std::filesystem::exists(kind) && !std::filesystem::is_regular_file(kind)) return Error::BadExecutable;
    if (!mapsOnlyWhatItHolds(*hostPath) || !elfTablesInPlace(*hostPath)) return Error::BadExecutable;
    if (trial == LoadTrial::Apart && !isLoaded(*hostPath)) {
        const std::optional<FileVersion> version = versionOf(*hostPath);
        if (version && trials.failed.contains(*version)) return Error::BadExecutable;
        if (!loadsApart(*hostPath)) {
            if (version) trials.failed.insert(*version);
            return Error::BadExecutable;
        }
    }
    void* handle = dlopen(hostPath->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* said = dlerror();
        return loaderRefusal(said ? said : "", *hostPath);
    }
    return SharedLibrary(std::shared_ptr<void>(handle, unload));
}

Result<SharedLibrary> SharedLibrary::containing(const void* address) {
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fname) return Error::FileNotFound;
    // Only a reference more to what is loaded already: nothing new is loaded here.
    void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return Error::FileNotFound;
    return SharedLibrary(std::shared_ptr<void>(handle, unload));
}

void* SharedLibrary::find(std::string_view name) const {
    void* address = dlsym(handle_.get(), std::string(name).c_str());
    if (!address) return nullptr;
    // The system's lookup goes on into the libraries that this one needs; what it finds there is not this
    // library's own.
    link_map* own = nullptr;
    link_map* holder = nullptr;
    Dl_info info{};
    if (dlinfo(handle_.get(), RTLD_DI_LINKMAP, &own) != 0 ||
        !dladdr1(address, &info, reinterpret_cast<void**>(&holder), RTLD_DL_LINKMAP) || holder != own)
        return nullptr;
    return address;
}

bool SharedLibrary::holdsCode(const void* address) const {
    link_map* own = nullptr;
    if (!address || dlinfo(handle_.get(), RTLD_DI_LINKMAP, &own) != 0 || !own) return false;
    struct Search {
        const link_map* own;
        uintptr_t address;
        bool found;
    } search{own, reinterpret_cast<uintptr_t>(address), false};
    // The segments that the loader mapped with the right to run, as the library's program headers give them.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto& search = *static_cast<Search*>(data);
            if (info->dlpi_addr != search.own->l_addr || !info->dlpi_name ||
                std::strcmp(info->dlpi_name, search.own->l_name) != 0)
                return 0;
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
                const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
                if (search.address >= start && search.address - start < segment.p_memsz) search.found = true;
            }
            return 1;
        },
        &search);
    return search.found;
}

std::optional<std::string> readModuleText(const char* text, size_t most) {
    if (!text) return std::nullopt;
    // Reading through the kernel answers a fault as an error, where a plain read would crash; a page at a
    // time, so that a text that ends before unreadable memory still reads.
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    std::string read;
    auto at = reinterpret_cast<uintptr_t>(text);
    while (read.size() < most) {
        char chunk[4096];
        const size_t toPageEnd = page - at % page;
        const size_t wanted = std::min({toPageEnd, sizeof chunk, most - read.size()});
        iovec local{chunk, wanted};
        iovec remote{reinterpret_cast<void*>(at), wanted};
        const ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
        // Where the system refuses the call itself, the text is read as it is.
        if (got < 0 && errno != EFAULT)
            return read + std::string(text + read.size(), strnlen(text + read.size(), most - read.size()));
        if (got <= 0) return std::nullopt;
        const size_t length = strnlen(chunk, size_t(got));
        read.append(chunk, length);
        if (length < size_t(got)) return read;
        at += size_t(got);
    }
    return read;
}

bool readModuleBytes(const void* from, void* to, size_t size) {
    if (size == 0) return true;
    if (!from || !to) return false;
    iovec local{to, size};
    iovec remote{const_cast<void*>(from), size};
    const ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    // Where the system refuses the call itself, the bytes are read as they are.
    if (got < 0 && errno != EFAULT) {
        std::memcpy(to, from, size);
        return true;
    }
    return got == ssize_t(size);
}

bool moduleBytesReadable(const void* from, size_t size) {
    if (size == 0) return true;
    const auto first = reinterpret_cast<uintptr_t>(from);
    if (!from || first + (size - 1) < first) return false;
    // Memory is readable a page at a time, so one byte of each page the range touches and its last byte
    // tell; they are read in batches into one byte.
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t last = first + (size - 1);
    constexpr size_t kBatch = 512;
    std::vector<iovec> remote;
    remote.reserve(kBatch);
    uint8_t sink = 0;
    std::vector<iovec> local(kBatch, iovec{&sink, 1});
    const auto probe = [&] {
        const ssize_t got =
            process_vm_readv(getpid(), local.data(), remote.size(), remote.data(), remote.size(), 0);
        const bool refused = got < 0 && errno != EFAULT;
        const bool read = refused || got == ssize_t(remote.size());
        remote.clear();
        return read;
    };
    for (uintptr_t at = first;; at = (at / page + 1) * page) {
        remote.push_back({reinterpret_cast<void*>(at), 1});
        if (remote.size() == kBatch && !probe()) return false;
        if (at / page == last / page) break;
    }
    if (last != first) remote.push_back({reinterpret_cast<void*>(last), 1});
    return remote.empty() || probe();
}

bool writeModuleBytes(void* to, const void* from, size_t size) {
    if (size == 0) return true;
    if (!from || !to) return false;
    // The kernel answers a page that is not there or may not be written as a fault, where a plain copy
    // would crash.
    iovec local{const_cast<void*>(from), size};
    iovec remote{to, size};
    const ssize_t got = process_vm_writev(getpid(), &local, 1, &remote, 1, 0);
    // Where the system refuses the call itself, the bytes are written as they are.
    if (got < 0 && errno != EFAULT) {
        std::memcpy(to, from, size);
        return true;
    }
    return got == ssize_t(size);
}

bool isOwnSharedObject(std::span<const uint8_t> head) {
    Dl_info own{};
    if (head.size() < kSharedObjectHeadSize || !dladdr(reinterpret_cast<void*>(&programModule), &own) ||
        !own.dli_fbase)
        return false;
    // The program's own header, as it is mapped, gives the class, byte order and machine to match.
    const auto* ownHead = static_cast<const uint8_t*>(own.dli_fbase);
    uint16_t type = 0;
    std::memcpy(&type, head.data() + offsetof(Elf64_Ehdr, e_type), sizeof type);
    return std::memcmp(head.data(), ELFMAG, SELFMAG) == 0 && head[EI_CLASS] == ownHead[EI_CLASS] &&
           head[EI_DATA] == ownHead[EI_DATA] && type == ET_DYN &&
           std::memcmp(head.data() + offsetof(Elf64_Ehdr, e_machine),
                       ownHead + offsetof(Elf64_Ehdr, e_machine), sizeof(Elf64_Half)) == 0;
}

void* programModule() { return reinterpret_cast<void*>(&programModule); }

}  // namespace loom
