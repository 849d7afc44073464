// The core's allocator. Blocks come zero-filled from the system, or from an outer allocator when the core
// was given one.
#include <cstdlib>

#include "components/core/core_state.h"

namespace loom {
namespace {

struct Allocator {
    KovAllocator face;
    int32_t refs;
    KovAllocator* outer;
};

Allocator& self(KovAllocator* allocator) { return *reinterpret_cast<Allocator*>(allocator); }

KovResult allocQuery(KovAllocator* allocator, const KovGuid* iid, void** out) {
    if (KovAllocator* outer = self(allocator).outer) return outer->vtbl->QueryInterface(outer, iid, out);
    if (out) *out = nullptr;
    return KOV_E_NO_INTERFACE;
}

int32_t allocAddRef(KovAllocator* allocator) { return ++self(allocator).refs; }

int32_t allocRelease(KovAllocator* allocator) {
    const int32_t refs = --self(allocator).refs;
    if (refs == 0) {
        if (KovAllocator* outer = self(allocator).outer) outer->vtbl->Release(outer);
        delete &self(allocator);
    }
    return refs;
}

void* allocAlloc(KovAllocator* allocator, int32_t size) {
    if (size < 0) return nullptr;
    if (KovAllocator* outer = self(allocator).outer) return outer->vtbl->Alloc(outer, size);
    return std::calloc(1, size_t(size == 0 ? 1 : size));
}

void allocFree(KovAllocator* allocator, void* block) {
    if (KovAllocator* outer = self(allocator).outer) return outer->vtbl->Free(outer, block);
    std::free(block);
}

constexpr KovAllocatorVtbl kAllocatorMethods = {allocQuery, allocAddRef, allocRelease, allocAlloc, allocFree};

}  // namespace

KovAllocator* newAllocator(KovAllocator* outer) {
    if (outer) outer->vtbl->AddRef(outer);
    return &(new Allocator{{&kAllocatorMethods}, 1, outer})->face;
}

}  // namespace loom
