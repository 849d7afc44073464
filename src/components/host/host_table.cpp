// The host's classes and the callbacks through which the core learns of them and makes their interfaces.
#include "components/host/host_table.h"

#include <algorithm>

#include "components/core/kov_core.h"
#include "components/host/host_calls.h"

namespace loom {
namespace {

constexpr int32_t kHostVersion = 1;

struct BuiltinClasses {
    std::vector<const HostClass*> added;
    std::vector<const HostClass*> ordered;  ///< Every class in its order; made when first asked for.
} builtins;

int32_t liveInterfaces = 0;

/// The order in which the host registers its classes.
constexpr const KovGuid* kHostClassOrder[] = {
    &CLSID_KovHostServices,  &CLSID_KovAssetCallback, &CLSID_KovSpriteCallback, &CLSID_KovPieceAccess,
    &CLSID_KovDrawContext,   &CLSID_KovMemoryStream,  &CLSID_KovChunkStream,    &CLSID_DownloadStream,
    &CLSID_KovDisplayObject, &CLSID_KovDropTarget,    &CLSID_KovDownloadStatus};

const HostClass* findClass(const KovGuid& classId) {
    for (const HostClass* hostClass : hostClasses())
        if (*hostClass->classId == classId) return hostClass;
    return nullptr;
}

KovResult kovHostClassObject(const KovGuid*, const KovGuid*, void** out) {
    if (out) *out = nullptr;
    return KOV_E_UNKNOWN_CLASS;
}

KovResult kovHostCanUnload() { return liveInterfaces > 0 ? KOV_E_CANNOT_UNLOAD : KOV_OK; }

KovResult kovHostClassInfo(const KovGuid* classId, int32_t* size, KovInstanceInit* init,
                           KovInstanceTerm* term) {
    const HostClass* hostClass = classId ? findClass(*classId) : nullptr;
    if (!hostClass) return KOV_E_UNKNOWN_CLASS;
    if (size) *size = hostClass->size;
    if (init) *init = hostClass->init;
    if (term) *term = hostClass->term;
    return KOV_OK;
}

KovResult kovHostNewInterface(KovInstance* instance, const KovGuid* classId, const KovGuid* iid, void** out) {
    if (out) *out = nullptr;
    const HostClass* hostClass = classId ? findClass(*classId) : nullptr;
    if (!hostClass || !iid || !out) return KOV_E_NO_INTERFACE;
    for (const HostInterface& entry : hostClass->interfaces)
        if (*entry.iid == *iid) return entry.make(instance, out);
    return KOV_E_NO_INTERFACE;
}

/// Counts the entries with one walk and fills them with a second, in the same order.
KovResult kovHostClassTable(KovAllocator* allocator, KovClassInfo** out) {
    size_t count = 0;
    const auto countOne = [&](auto&&...) { return ++count, KOV_OK; };
    (void)kovRegisterHostInterfaces(nullptr, countOne, countOne);
    const size_t bytes = (count + 1) * sizeof(KovClassInfo);
    auto* block = static_cast<KovClassInfo*>(allocator->vtbl->Alloc(allocator, int32_t(bytes)));
    if (!block) return KOV_E_OUT_OF_MEMORY;
    KovClassInfo* next = block;
    (void)kovRegisterHostInterfaces(
        nullptr,
        [&](const HostClass& hostClass) {
            *next++ = {*hostClass.classId, kHostVersion, IID_IClassFactory, kHostVersion};
            return KOV_OK;
        },
        [&](const HostClass& hostClass, const HostInterface& entry) {
            *next++ = {*hostClass.classId, kHostVersion, *entry.iid, kHostVersion};
            return KOV_OK;
        });
    *next = KovClassInfo{};
    *out = block;
    return KOV_OK;
}

}  // namespace

const std::vector<const HostClass*>& hostClasses() {
    if (!builtins.ordered.empty()) return builtins.ordered;
    builtins.ordered = {&hostServicesClass(), &spriteCallbackClass(), &pieceAccessClass(),
                        &drawContextClass(),  &memoryStreamClass(),   &chunkStreamClass(),
                        &displayObjectClass()};
    builtins.ordered.insert(builtins.ordered.end(), builtins.added.begin(), builtins.added.end());
    // Those that other folders add come in their place among the host's own; the program's stand-ins for
    // plug-ins follow, in the order they were added.
    const auto rank = [](const HostClass* hostClass) {
        const auto at = std::ranges::find_if(kHostClassOrder,
                                             [&](const KovGuid* id) { return *id == *hostClass->classId; });
        return std::distance(std::begin(kHostClassOrder), at);
    };
    std::ranges::stable_sort(builtins.ordered, {}, rank);
    return builtins.ordered;
}

KovResult kovRegisterHostInterfaces(const KovGuid* classId, const HostClassVisit& onClass,
                                    const HostInterfaceVisit& onInterface) {
    for (const HostClass* hostClass : hostClasses()) {
        if (classId && *classId != *hostClass->classId) continue;
        if (onClass)
            if (const KovResult result = onClass(*hostClass); result != KOV_OK) return result;
        if (!onInterface) continue;
        for (const HostInterface& entry : hostClass->interfaces)
            if (const KovResult result = onInterface(*hostClass, entry); result != KOV_OK) return result;
    }
    return KOV_OK;
}

ModuleEntries hostEntries() {
    return {.getClassObject = kovHostClassObject,
            .getInterface = kovHostNewInterface,
            .getClassForm = kovHostClassInfo,
            .canUnloadNow = kovHostCanUnload,
            .getClassInfo = kovHostClassTable};
}

Error kovAddBuiltinClass(const HostClass& hostClass) {
    if (kovHostCore() || findClass(*hostClass.classId)) return Error::Failed;
    builtins.added.push_back(&hostClass);
    builtins.ordered.clear();
    return Error::None;
}

void kovClearBuiltinClasses() { builtins = {}; }

int32_t kovLiveInterfaces() { return liveInterfaces; }

KovResult kovMakeInterfaceWith(KovInstance* instance, const void* methods, void** out) noexcept {
    *out = nullptr;
    KovAllocator* allocator = instance->allocator;
    auto* object = static_cast<InterfaceObject*>(allocator->vtbl->Alloc(allocator, sizeof(InterfaceObject)));
    if (!object) return KOV_E_OUT_OF_MEMORY;
    object->instance = instance;
    object->refs = 1;
    auto* unknown = reinterpret_cast<KovUnknown*>(instance);
    unknown->vtbl->AddRef(unknown);  // For the object's existence,
    unknown->vtbl->AddRef(unknown);  // and for its first reference.
    ++liveInterfaces;
    object->methods = methods;
    *out = object;
    return KOV_OK;
}

KovResult kovInterfaceQuery(void* self, const KovGuid* iid, void** out) noexcept {
    auto* unknown = reinterpret_cast<KovUnknown*>(hostInstance(self));
    return unknown->vtbl->QueryInterface(unknown, iid, out);
}

int32_t kovInterfaceAddRef(void* self) noexcept {
    auto* object = static_cast<InterfaceObject*>(self);
    auto* unknown = reinterpret_cast<KovUnknown*>(object->instance);
    unknown->vtbl->AddRef(unknown);
    return ++object->refs;
}

int32_t kovInterfaceRelease(void* self) noexcept {
    auto* object = static_cast<InterfaceObject*>(self);
    auto* unknown = reinterpret_cast<KovUnknown*>(object->instance);
    const int32_t refs = --object->refs;
    if (refs == 0) {
        KovAllocator* allocator = object->instance->allocator;
        kovMarkDead(object);
        allocator->vtbl->Free(allocator, object);
        --liveInterfaces;
        unknown->vtbl->Release(unknown);  // The object's existence.
    }
    unknown->vtbl->Release(unknown);  // The caller's reference.
    return refs;
}

}  // namespace loom
