// The registry as plug-ins call it: the method table of its interface object, each slot a call of the
// registry that it serves, shielded so that no internal error reaches the plug-in.

#include "components/registry/registry.h"

#include <cstring>

#include "components/core/core_state.h"
#include "components/host/host_calls.h"
#include "components/registry/folder_walk.h"
#include "components/registry/registrations.h"
#include "platform/system/paths.h"
#include "platform/system/shared_library.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

Registry& self(KovRegistry* registry) { return *Registry::from(registry); }

/// A path that a plug-in gives, in the program's own form: it may be a host path, or have either separator.
/// None for no path, and for one that leads nowhere readable.
std::optional<std::string> programPath(const char* path) {
    const std::optional<std::string> given = path ? readModuleText(path) : std::nullopt;
    if (!given || given->empty()) return std::nullopt;
    return absolutePath(*given);
}

// A plug-in asks through it: the identifier and the out argument are not trusted.
KovResult regQuery(KovRegistry* registry, const KovGuid* asked, void** out) {
    if (!clearModuleOut(out)) return KOV_E_BAD_ARGUMENT;
    const std::optional<KovGuid> iid = asked ? readModuleGuid(asked) : KovGuid{};
    if (!iid) return KOV_E_BAD_ARGUMENT;
    if (!asked || !(*iid == IID_IUnknown || *iid == IID_KovRegistry)) return KOV_E_NO_INTERFACE;
    self(registry).addRef();
    (void)writeModuleOut(out, static_cast<void*>(registry));
    return KOV_OK;
}

int32_t regAddRef(KovRegistry* registry) { return self(registry).addRef(); }
int32_t regRelease(KovRegistry* registry) { return self(registry).release(); }

KovResult regForEachFile(KovRegistry* registry, KovFileFn fn, void* user) {
    if (!fn) return KOV_E_BAD_ARGUMENT;
    Registry& r = self(registry);
    const Registry::WalkScope walking(r);
    for (const auto& folder : r.folders())
        for (const auto& file : folder->files) {
            // A file without a name, such as the host's own entry, is told without a path, time or kind.
            const bool named = !file->name.empty();
            const std::string path = r.fullPath(*file);
            const int64_t time = named ? dictGetTime(file->dict.get(), regkey::kDate).value_or(0) : 0;
            const int32_t kind = named ? kovRegInt(file->dict.get(), regkey::kOsType).value_or(0) : 0;
            const KovResult result = fn(file->dict.get(), named ? path.c_str() : nullptr,
                                        uint32_t(uint64_t(time)), uint32_t(uint64_t(time) >> 32), kind, user);
            if (result != KOV_OK) return result;
        }
    return KOV_OK;
}

KovResult regForEachClass(KovRegistry* registry, KovClassFn fn, void* user) {
    if (!fn) return KOV_E_BAD_ARGUMENT;
    const Registry::WalkScope walking(self(registry));
    for (const auto& folder : self(registry).folders())
        for (const auto& file : folder->files)
            for (const auto& regClass : file->classes)
                if (const KovResult result = fn(regClass->dict.get(), user); result != KOV_OK) return result;
    return KOV_OK;
}

KovResult regForEachRegistration(KovRegistry* registry, KovRegistrationFn fn, void* user) {
    if (!fn) return KOV_E_BAD_ARGUMENT;
    const Registry::WalkScope walking(self(registry));
    for (const auto& folder : self(registry).folders())
        for (const auto& file : folder->files)
            for (const auto& regClass : file->classes)
                // By place, since the call may register more for the class, or register it anew.
                for (size_t index = 0; index < regClass->registrations.size(); ++index) {
                    KovDictionary* reg = regClass->registrations[index].get();
                    const KovGuid classId = dictGetGuid(reg, regkey::kClassId).value_or(KovGuid{});
                    const KovGuid iid = dictGetGuid(reg, regkey::kInterfaceId).value_or(KovGuid{});
                    if (const KovResult result = fn(reg, &classId, &iid, user); result != KOV_OK)
                        return result;
                }
    return KOV_OK;
}

KovResult regSetAlwaysRegister(KovRegistry* registry, KovDictionary* classDict) {
    return self(registry).setAlwaysRegister(classDict);
}

KovResult regAddRegistration(KovRegistry* registry, KovDictionary* classDict, const KovGuid* classId,
                             const KovGuid* iid, KovDictionary** out) {
    if (out) *out = nullptr;
    if (!classId || !iid) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY,
                     [&] { return self(registry).addRegistration(classDict, *classId, *iid, out); });
}

/// An instance asked for by a plug-in: the identifier is read and the out argument written without trusting
/// their addresses, and an instance that cannot go there is let go.
template <typename Request>
KovResult instanceForPlugin(const KovGuid* asked, void** out, Request&& request) {
    if (!clearModuleOut(out)) return KOV_E_BAD_ARGUMENT;
    std::optional<KovGuid> iid;
    if (asked && !(iid = readModuleGuid(asked))) return KOV_E_BAD_ARGUMENT;
    void* object = nullptr;
    const KovResult made =
        kovShield(KOV_E_OUT_OF_MEMORY, [&] { return request(iid ? &*iid : nullptr, &object); });
    if (made != KOV_OK) return made;
    if (!writeModuleOut(out, object)) {
        if (object) kovRelease(object);
        return KOV_E_BAD_ARGUMENT;
    }
    return KOV_OK;
}

KovResult regGetInstance(KovRegistry* registry, KovDictionary* reg, const KovGuid* iid, void** out) {
    return instanceForPlugin(iid, out, [&](const KovGuid* asked, void** made) {
        return self(registry).getInstance(reg, asked, made);
    });
}

KovResult regCreateInstance(KovRegistry* registry, KovDictionary* reg, const KovGuid* iid, void** out) {
    return instanceForPlugin(iid, out, [&](const KovGuid* asked, void** made) {
        return self(registry).createInstance(reg, asked, made);
    });
}

KovResult regScanFolder(KovRegistry* registry, const char* path, int32_t depth, KovScanFn fn, void* user) {
    const std::optional<std::string> folder = programPath(path);
    if (!folder || !fn) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY,
                     [&] { return self(registry).scanFolder(*folder, depth, fn, user); });
}

KovResult regEntryFileName(KovRegistry* registry, KovDictionary* fileDict, char* buffer, int32_t size) {
    constexpr char kNone = 0;
    if (!buffer || size < 1 || !writeModuleBytes(buffer, &kNone, 1)) return KOV_E_BAD_ARGUMENT;
    const RegFile* file = self(registry).fileOf(fileDict);
    if (!file) return KOV_E_BAD_ARGUMENT;
    const std::string path = self(registry).fullPath(*file);
    if (path.size() + 1 > size_t(size)) return KOV_E_WRONG_SIZE;
    return writeModuleBytes(buffer, path.c_str(), path.size() + 1) ? KOV_OK : KOV_E_BAD_ARGUMENT;
}

// The bookkeeping of a start, as the core does it. A plug-in holds no key table, module object or core of
// its own: the registry's own are meant, and anything else is refused.

KovResult regRead(KovRegistry* registry, const char* path, ::KovKeyTable*) {
    const std::optional<std::string> file = programPath(path);
    if (!file) return KOV_E_BAD_ARGUMENT;
    if (self(registry).isWalking()) return KOV_E_WRONG_STATE;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).read(*file); });
}

KovResult regWrite(KovRegistry* registry, const char* path, ::KovKeyTable*) {
    const std::optional<std::string> file = programPath(path);
    if (!file) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).write(*file); });
}

KovResult regRebuildIndex(KovRegistry* registry) {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).rebuildIndex(), KOV_OK; });
}

KovResult regAddFile(KovRegistry* registry, const char* path, uint32_t timeLow, uint32_t timeHigh,
                     int32_t osType, KovDictionary** out) {
    if (out) *out = nullptr;
    Registry& r = self(registry);
    if (!r.isIndexed() || r.isWalking()) return KOV_E_WRONG_STATE;
    if (path && !readModuleText(path)) return KOV_E_BAD_ARGUMENT;
    const std::string file = programPath(path).value_or(std::string());
    // A file without a name is the host's kind of entry, which only an absent path makes; the cache file
    // keeps no other.
    if (!file.empty() && isPathSeparator(file.back())) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        // A plug-in tells no size: the time alone says whether a known file changed.
        RegFile* added = r.addFile(file, int64_t(uint64_t(timeHigh) << 32 | timeLow), std::nullopt, osType);
        if (out) *out = added->dict.get();
        return KOV_OK;
    });
}

KovResult regRemoveFile(KovRegistry* registry, const char* path) {
    const std::optional<std::string> file = programPath(path);
    if (!file) return KOV_E_NOT_FOUND;
    if (self(registry).isWalking()) return KOV_E_WRONG_STATE;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).removeFile(*file); });
}

KovResult regAddClassOf(KovRegistry* registry, KovDictionary* fileDict, ::KovPluginFile* module,
                        KovDictionary** out) {
    if (out) *out = nullptr;
    RegFile* file = self(registry).fileOf(fileDict);
    PluginFile* plugin = module ? PluginFile::from(self(registry).core(), module) : nullptr;
    if (!file || (module && !plugin)) return KOV_E_BAD_ARGUMENT;
    if (self(registry).isWalking()) return KOV_E_WRONG_STATE;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        RegClass* added = self(registry).addClass(*file, plugin);
        if (out) *out = added->dict.get();
        return KOV_OK;
    });
}

KovResult regRegisterFilesOf(KovRegistry* registry, ::KovCoreContext* core) {
    if (core && reinterpret_cast<KovCore*>(core) != &self(registry).core()) return KOV_E_BAD_ARGUMENT;
    if (self(registry).isWalking()) return KOV_E_WRONG_STATE;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).registerFiles(), KOV_OK; });
}

KovResult regCallRegister(KovRegistry* registry, KovDictionary* classDict, const KovGuid* classId) {
    if (!classId) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).callRegister(classDict, *classId); });
}

KovResult regApplyLoadOptions(KovRegistry* registry) {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return self(registry).applyLoadOptions(), KOV_OK; });
}

constexpr KovRegistryVtbl kRegistryMethods = {
    regQuery,
    regAddRef,
    regRelease,
    regForEachFile,
    regForEachClass,
    regForEachRegistration,
    regSetAlwaysRegister,
    regAddRegistration,
    regGetInstance,
    regCreateInstance,
    regScanFolder,
    regEntryFileName,
    regRead,
    regWrite,
    regRebuildIndex,
    regAddFile,
    regRemoveFile,
    regAddClassOf,
    regRegisterFilesOf,
    regCallRegister,
    regApplyLoadOptions,
};

}  // namespace

const KovRegistryVtbl& registryFaceMethods() { return kRegistryMethods; }

}  // namespace loom
