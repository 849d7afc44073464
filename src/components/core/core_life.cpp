#include "components/core/core_life.h"

#include <new>

#include "components/core/core_state.h"
#include "components/host/host_calls.h"
#include "components/registry/folder_walk.h"
#include "components/registry/registry.h"
#include "core/alerts/trace_log.h"
#include "core/text/format.h"
#include "platform/system/file_system.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

constexpr std::string_view kCacheTraceLabel = "Plug-in cache";

CoreCallback& callbackOf(KovCallback* self) { return *reinterpret_cast<CoreCallback*>(self); }

// What a plug-in hands the callback, identifiers and out arguments, is read and written without trusting it.
KovResult callbackQuery(KovCallback* self, const KovGuid* given, void** out) {
    if (!clearModuleOut(out)) return KOV_E_BAD_ARGUMENT;
    const std::optional<KovGuid> iid = readModuleGuid(given);
    if (!iid) return KOV_E_BAD_ARGUMENT;
    CoreCallback& callback = callbackOf(self);
    if (*iid == IID_IUnknown || *iid == IID_KovCallback) {
        ++callback.refs;
        *out = self;
        return KOV_OK;
    }
    if (KovInstance* host = callback.hostServices) {
        auto* unknown = reinterpret_cast<KovUnknown*>(host);
        if (unknown->vtbl->QueryInterface(unknown, &*iid, out) == KOV_OK) return KOV_OK;
    }
    if (*iid == IID_KovAllocator) {
        KovAllocator* allocator = callback.core->allocator;
        allocator->vtbl->AddRef(allocator);
        *out = allocator;
        return KOV_OK;
    }
    return KOV_E_NO_INTERFACE;
}

int32_t callbackAddRef(KovCallback* self) { return ++callbackOf(self).refs; }
int32_t callbackRelease(KovCallback* self) { return --callbackOf(self).refs; }

KovResult callbackCreate(KovCallback* self, const KovGuid* givenClass, const KovGuid* givenIid, void** out) {
    if (!clearModuleOut(out)) return KOV_E_BAD_ARGUMENT;
    const std::optional<KovGuid> classId = readModuleGuid(givenClass);
    const std::optional<KovGuid> iid = readModuleGuid(givenIid);
    if (!classId || !iid) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY,
                     [&] { return kovCreateInstance(callbackOf(self).core, *classId, *iid, out); });
}

KovRegistry* callbackRegistry(KovCallback* self) { return kovGetRegistry(callbackOf(self).core); }

// An out argument that cannot be written is left alone: the failure is answered all the same.
KovResult callbackCheck(KovCallback*, KovResult result, void** out) {
    if (result != KOV_OK && out) (void)clearModuleOut(out);
    return result;
}

void callbackNothing(KovCallback*) {}

constexpr KovCallbackVtbl kCallbackMethods = {callbackQuery,  callbackAddRef,   callbackRelease,
                                              callbackCreate, callbackRegistry, callbackCheck,
                                              callbackNothing};

void releaseHostServices(KovCore& core) {
    if (KovInstance* host = std::exchange(core.callback->hostServices, nullptr)) {
        auto* unknown = reinterpret_cast<KovUnknown*>(host);
        unknown->vtbl->Release(unknown);
    }
}

// Step 5 of the pass: the host's class must exist and offer handle memory.
KovResult attachHostServices(KovCore& core) {
    void* host = nullptr;
    if (const KovResult made = kovCreateInstance(&core, core.hostClass, IID_IUnknown, &host); made != KOV_OK)
        return made;
    core.callback->hostServices = static_cast<KovInstance*>(host);
    void* memory = nullptr;
    if (kovCreateInstance(&core, core.hostClass, IID_KovHandleMemory, &memory) != KOV_OK)
        return KOV_E_MISSING_INTERFACE;
    kovRelease(memory);
    return KOV_OK;
}

}  // namespace

PluginFile* coreAddFile(KovCore& core, const std::string& path) {
    core.files.push_back(std::make_unique<PluginFile>(core, path));
    return core.files.back().get();
}

KovResult kovInitCore(KovAllocator* outer, std::string_view cachePath, const KovGuid& hostClass,
                      KovCore** out) {
    if (!out) return KOV_E_BAD_ARGUMENT;
    *out = nullptr;
    if (hostClass == CLSID_KovGenericClass) return KOV_E_UNKNOWN_CLASS;
    auto* core = new KovCore;
    core->allocator = newAllocator(outer);
    // From the core's allocator, whose blocks outlive it while an instance does, so that an instance kept
    // past the end finds its callback dead rather than gone.
    void* block = core->allocator->vtbl->Alloc(core->allocator, int32_t(sizeof(CoreCallback)));
    if (!block) {
        core->allocator->vtbl->Release(core->allocator);
        delete core;
        return KOV_E_OUT_OF_MEMORY;
    }
    core->callback = new (block) CoreCallback{{&kCallbackMethods}, core, nullptr, 1};
    core->keys.useAllocator(core->allocator);
    core->registry = std::make_unique<Registry>(*core, core->keys);
    core->hostClass = hostClass;
    core->cachePath = cachePath;
    *out = core;
    return KOV_OK;
}

KovResult kovStartCore(KovCore* core) {
    if (!core || core->open) return KOV_E_WRONG_STATE;
    core->open = true;
    if (!core->cacheRead && !core->cachePath.empty()) {
        core->cacheRead = true;
        // A missing or damaged cache only means that every plug-in registers anew; a damaged one is traced.
        if (core->registry->read(core->cachePath) != KOV_OK && fileStatus(core->cachePath))
            (void)sysTraceWrite(kCacheTraceLabel, fmtPrintf("%s is damaged; every plug-in registers anew",
                                                            pathForPeople(core->cachePath)));
    }
    return KOV_OK;
}

KovResult kovRegisterHostClasses(KovCore* core, const ModuleEntries& host) {
    if (!core || !core->open || !core->registry) return KOV_E_WRONG_STATE;
    RegFile* entry = core->registry->addFile({}, 0, 0);
    core->files.push_back(std::make_unique<PluginFile>(*core, host));
    core->registry->addClass(*entry, core->files.back().get());
    return KOV_OK;
}

KovResult kovAddFolder(KovCore* core, std::string_view folder, int depth) {
    if (!core || !core->open) return KOV_E_WRONG_STATE;
    walkPluginFolder(folder, depth, [&](const std::string& path, const FileStatus& status) {
        core->registry->addFile(path, kovFileTime(status), status.size);
        return 0;
    });
    return KOV_OK;
}

KovResult kovRegisterPlugins(KovCore* core) {
    if (!core || !core->open) return KOV_E_WRONG_STATE;
    core->open = false;
    Registry& registry = *core->registry;
    registry.registerFiles();
    std::erase_if(core->files, [](const std::unique_ptr<PluginFile>& file) { return !file->classDict(); });

    core->classTable.emplace();
    // A module that does not load or gives no class information offers nothing; the others go on, and the
    // pass tells of the first such failure at its end.
    KovResult unloaded = KOV_OK;
    for (const auto& file : core->files) {
        const std::vector<KovClassInfo>* entries = nullptr;
        if (const KovResult info = file->classInfo(file->classDict(), &entries); info != KOV_OK) {
            if (unloaded == KOV_OK) unloaded = info;
            continue;
        }
        for (const KovClassInfo& entry : *entries) classTableInsert(*core, entry, file.get());
    }

    if (const KovResult attached = attachHostServices(*core); attached != KOV_OK) return attached;

    std::vector<ClassNode> registrars;
    for (const ClassNode& node : *core->classTable)
        if (node.entry.interfaceId == IID_KovRegister) registrars.push_back(node);
    for (const ClassNode& node : registrars)
        if (KovDictionary* classDict = node.file->classDict())
            (void)registry.callRegister(classDict, node.entry.classId);

    registry.applyLoadOptions();
    core->registrationFinished = true;
    return unloaded;
}

KovRegistry* kovGetRegistry(KovCore* core) {
    if (!core || !core->registry) return nullptr;
    core->registry->addRef();
    return core->registry->face();
}

KovResult kovDuplicateFound(KovCore* core) {
    return core && core->duplicateFound ? KOV_E_DUPLICATE_CLASS : KOV_OK;
}

int kovLoadedModules(const KovCore* core) { return core ? core->loadedModules : 0; }

void kovTermCore(KovCore*& core) {
    if (!core) return;
    if (!core->cachePath.empty() && core->registry) {
        // A tree too large to copy into memory leaves the cache as it was, and the end goes on.
        try {
            (void)core->registry->write(core->cachePath);
        } catch (const std::bad_alloc&) {
            (void)sysTraceWrite(kCacheTraceLabel, fmtPrintf("%s could not be written: not enough memory",
                                                            pathForPeople(core->cachePath)));
        }
    }
    // Saved instances and object values go before the modules that made them, and while the host's services
    // are there for them to give back what they took.
    core->registry.reset();
    releaseHostServices(*core);
    core->classTable.reset();
    core->files.clear();
    kovMarkDead(core->callback);
    core->allocator->vtbl->Free(core->allocator, core->callback);
    core->allocator->vtbl->Release(core->allocator);
    delete std::exchange(core, nullptr);
}

}  // namespace loom
