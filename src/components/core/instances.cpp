// Instances: built by the core from a module's class form, or by the module's class object.
#include <cstring>

#include "components/core/core_state.h"
#include "components/host/host_calls.h"

namespace loom {
namespace {

KovInstance& instanceOf(KovUnknown* self) { return *reinterpret_cast<KovInstance*>(self); }
KovPluginFile* faceOf(const KovInstance& instance) { return static_cast<KovPluginFile*>(instance.file); }

KovCore& coreOf(const KovInstance& instance) {
    return *reinterpret_cast<CoreCallback*>(instance.callback)->core;
}

/// Whether the routines that begin every interface can be read from the object's method table: one that a
/// module gives without them is no interface, and is let go of without being called.
bool unknownReadable(const void* object) {
    const auto* unknown = static_cast<const KovUnknown*>(object);
    return KOV_MODULE_METHOD(unknown, KovUnknownVtbl, QueryInterface) &&
           KOV_MODULE_METHOD(unknown, KovUnknownVtbl, AddRef) &&
           KOV_MODULE_METHOD(unknown, KovUnknownVtbl, Release);
}

// Plug-ins ask through it as the host does: the identifier and the out argument are not trusted.
KovResult instanceQuery(KovUnknown* self, const KovGuid* asked, void** out) {
    if (!clearModuleOut(out)) return KOV_E_BAD_ARGUMENT;
    const std::optional<KovGuid> iid = readModuleGuid(asked);
    if (!iid) return KOV_E_BAD_ARGUMENT;
    KovInstance& instance = instanceOf(self);
    if (*iid == IID_IUnknown) {
        ++instance.refs;
        *out = self;
        return KOV_OK;
    }
    // Once hosting has let go of the class's module, its core and class table are gone too.
    if (!PluginFile::behind(faceOf(instance))) return KOV_E_NO_INTERFACE;
    const ClassNode* node = classLookup(coreOf(instance), *instance.classId, *iid);
    if (!node) return KOV_E_NO_INTERFACE;
    // The class found: the instance's own, or the generic class for an interface offered to every class.
    const KovGuid& supplied = node->entry.classId;
    const KovResult given = kovShield(
        KOV_E_OUT_OF_MEMORY, [&] { return node->file->getInterface(&instance, supplied, *iid, out); });
    // A module that answers success with no object has given no interface.
    if (given == KOV_OK && (!*out || !unknownReadable(*out))) {
        *out = nullptr;
        return KOV_E_NO_INTERFACE;
    }
    if (given != KOV_OK) *out = nullptr;
    return given;
}

int32_t instanceAddRef(KovUnknown* self) { return ++instanceOf(self).refs; }

void endInstance(KovInstance& instance) {
    KovPluginFile* face = faceOf(instance);
    // A module that hosting has already let go of is not called again.
    PluginFile* file = PluginFile::behind(face);
    int32_t size = 0;
    KovInstanceInit init = nullptr;
    KovInstanceTerm term = nullptr;
    if (file && file->getClassForm(*instance.classId, &size, &init, &term) == KOV_OK && term) {
        file->lock();
        ++instance.refs;
        kovCallPlugin([&] { term(&instance); });
        --instance.refs;
        file->unlock();
    }
    face->vtbl->Release(face);
    KovAllocator* allocator = instance.allocator;
    std::memset(&instance, 0, sizeof instance);
    kovMarkDead(&instance);
    allocator->vtbl->Free(allocator, &instance);
}

int32_t instanceRelease(KovUnknown* self) {
    KovInstance& instance = instanceOf(self);
    const int32_t refs = --instance.refs;
    if (refs == 0) kovShield(0, [&] { return endInstance(instance), 0; });
    return refs;
}

constexpr KovUnknownVtbl kInstanceMethods = {instanceQuery, instanceAddRef, instanceRelease};

KovResult createFromForm(KovCore& core, PluginFile& file, const ClassNode& classNode, int32_t size,
                         KovInstanceInit init, KovInstanceTerm term, const KovGuid& iid, void** out) {
    if (size < int32_t(sizeof(KovInstance))) return KOV_E_BAD_ARGUMENT;
    file.lock();
    auto* instance = static_cast<KovInstance*>(core.allocator->vtbl->Alloc(core.allocator, size));
    if (!instance) {
        file.unlock();
        return KOV_E_OUT_OF_MEMORY;
    }
    KovPluginFile* face = file.face();
    face->vtbl->AddRef(face);
    *instance = {&kInstanceMethods, face, &core.callback->face, core.allocator, &classNode.entry.classId, 1};
    KovResult result = init ? kovCallPlugin([&] { return init(instance); }) : KOV_OK;
    if (result == KOV_OK) result = instanceQuery(reinterpret_cast<KovUnknown*>(instance), &iid, out);
    if (result != KOV_OK) {
        if (term) {
            ++instance->refs;
            kovCallPlugin([&] { term(instance); });
        }
        face->vtbl->Release(face);
        kovMarkDead(instance);
        core.allocator->vtbl->Free(core.allocator, instance);
    } else {
        instanceRelease(reinterpret_cast<KovUnknown*>(instance));  // The query holds it now.
    }
    file.unlock();
    return result;
}

KovResult createFromClassObject(KovCore& core, PluginFile& file, const KovGuid& classId, const KovGuid& iid,
                                void** out) {
    KovPtr<KovClassObject> factory;
    if (const KovResult got = file.getClassObject(classId, IID_IClassFactory, factory.out()); got != KOV_OK)
        return got;
    if (!factory) return KOV_E_UNKNOWN_CLASS;
    KovPtr<KovClassObject> withCallback = factory.query<KovClassObject>(IID_KovClassFactory);
    return kovCallPlugin([&] {
        if (withCallback)
            return withCallback->CreateWithCallback(withCallback.get(), nullptr, &iid, out,
                                                    &core.callback->face);
        return factory->CreateInstance(factory.get(), nullptr, &iid, out);
    });
}

}  // namespace

bool coreHoldsInstance(KovCore& core, const KovInstance* instance, const KovGuid& classId) {
    // A block that the core's allocator gave out and has not had back, headed by an instance's methods.
    const std::optional<size_t> room = allocatorBlockSize(core.allocator, instance);
    KovInstance header{};
    if (!room || *room < sizeof header || !readModuleBytes(instance, &header, sizeof header)) return false;
    KovGuid own{};
    return header.vtbl == &kInstanceMethods && header.classId &&
           readModuleBytes(header.classId, &own, sizeof own) && own == classId;
}

KovResult kovCreateInstance(KovCore* core, const KovGuid& classId, const KovGuid& iid, void** out) {
    if (!out) return KOV_E_BAD_ARGUMENT;
    *out = nullptr;
    if (!core || !core->classTable) return KOV_E_WRONG_STATE;
    if (classId == CLSID_KovGenericClass) return KOV_E_UNKNOWN_CLASS;
    const ClassNode* classNode = classLookup(*core, classId, IID_IClassFactory);
    if (!classNode || !(classNode->entry.classId == classId)) return KOV_E_UNKNOWN_CLASS;
    PluginFile& file = *classNode->file;
    int32_t size = 0;
    KovInstanceInit init = nullptr;
    KovInstanceTerm term = nullptr;
    KovResult result;
    if (file.getClassForm(classId, &size, &init, &term) == KOV_OK)
        result = createFromForm(*core, file, *classNode, size, init, term, iid, out);
    else
        result = createFromClassObject(*core, file, classId, iid, out);
    // Success with no object is none, and so is one without the routines of every interface.
    if (result == KOV_OK && (!*out || !unknownReadable(*out))) result = KOV_E_NO_INTERFACE;
    if (result != KOV_OK) *out = nullptr;
    return result;
}

}  // namespace loom
