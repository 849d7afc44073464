/* What the test plug-ins share: instances built by the host from a class form, with their interfaces
 * inside the instance. Each interface's first three slots forward to the instance. */
#ifndef PLUGIN_KIT_H
#define PLUGIN_KIT_H

#include <courseloom/plugin.h>
#include <stddef.h>
#include <string.h>

#define KIT_EXPORT __attribute__((visibility("default")))

static inline int kitSame(const KovGuid* a, const KovGuid* b) { return memcmp(a, b, sizeof(KovGuid)) == 0; }

/* The interface slot `member` of instance type `type`, back to the instance. */
#define KIT_INSTANCE(type, member, pointer) ((type*)((char*)(pointer)-offsetof(type, member)))

#define KIT_FORWARDING_UNKNOWN(prefix, type, member, iface)                       \
    static KovResult prefix##Query(iface* self, const KovGuid* iid, void** out) { \
        KovUnknown* instance = (KovUnknown*)KIT_INSTANCE(type, member, self);     \
        return instance->vtbl->QueryInterface(instance, iid, out);                \
    }                                                                             \
    static int32_t prefix##AddRef(iface* self) {                                  \
        KovUnknown* instance = (KovUnknown*)KIT_INSTANCE(type, member, self);     \
        return instance->vtbl->AddRef(instance);                                  \
    }                                                                             \
    static int32_t prefix##Release(iface* self) {                                 \
        KovUnknown* instance = (KovUnknown*)KIT_INSTANCE(type, member, self);     \
        return instance->vtbl->Release(instance);                                 \
    }

/* A module whose classes the host builds from class forms alone. */
#define KIT_NO_CLASS_OBJECTS                                                                         \
    KIT_EXPORT KovResult DllGetClassObject(const KovGuid* classId, const KovGuid* iid, void** out) { \
        (void)classId;                                                                               \
        (void)iid;                                                                                   \
        *out = 0;                                                                                    \
        return KOV_E_UNKNOWN_CLASS;                                                                  \
    }

/* Hands out an interface that lives inside the instance. */
static inline KovResult kitGive(KovInstance* instance, void* iface, void** out) {
    KovUnknown* unknown = (KovUnknown*)instance;
    unknown->vtbl->AddRef(unknown);
    *out = iface;
    return KOV_OK;
}

/* A class-information block from the host's allocator. */
static inline KovResult kitClassInfo(KovAllocator* allocator, const KovClassInfo* entries, size_t count,
                                     KovClassInfo** block) {
    size_t bytes = (count + 1) * sizeof(KovClassInfo);
    KovClassInfo* copy = (KovClassInfo*)allocator->vtbl->Alloc(allocator, (int32_t)bytes);
    if (!copy) return KOV_E_OUT_OF_MEMORY;
    memcpy(copy, entries, count * sizeof(KovClassInfo));
    memset(&copy[count], 0, sizeof(KovClassInfo));
    *block = copy;
    return KOV_OK;
}

static inline KovResult kitSetText(KovDictionary* dict, const char* key, const char* text) {
    return dict->vtbl->Set(dict, KOV_DICT_TEXT, text, 0, key);
}

static inline KovResult kitSetInt(KovDictionary* dict, const char* key, int32_t value) {
    return dict->vtbl->Set(dict, KOV_DICT_INT32, &value, 0, key);
}

#endif
