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

void* SharedLibrary::find(std::string_view name) const {
    return dlsym(handle_.get(), std::string(name).c_str());
}

}  // namespace loom
