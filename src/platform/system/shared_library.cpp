#include "platform/system/shared_library.h"

#include <dlfcn.h>

#include "platform/system/paths.h"

namespace loom {

Result<SharedLibrary> SharedLibrary::load(std::string_view path) {
    const std::optional<std::string> hostPath = pathToHost(path);
    if (!hostPath) return Error::PathNotFound;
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
