#include "platform/system/shared_library.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <fstream>
#include <vector>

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

}  // namespace

Result<SharedLibrary> SharedLibrary::load(std::string_view path) {
    const std::optional<std::string> hostPath = pathToHost(path);
    if (!hostPath) return Error::PathNotFound;
    if (!mapsOnlyWhatItHolds(*hostPath)) return Error::BadExecutable;
    void* handle = dlopen(hostPath->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return Error::BadExecutable;
    return SharedLibrary(std::shared_ptr<void>(handle, dlclose));
}

Result<SharedLibrary> SharedLibrary::containing(const void* address) {
    Dl_info info{};
    if (!address || !dladdr(address, &info) || !info.dli_fname) return Error::FileNotFound;
    // Only a reference more to what is loaded already: nothing new is loaded here.
    void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return Error::FileNotFound;
    return SharedLibrary(std::shared_ptr<void>(handle, dlclose));
}

void* SharedLibrary::find(std::string_view name) const {
    return dlsym(handle_.get(), std::string(name).c_str());
}

}  // namespace loom
