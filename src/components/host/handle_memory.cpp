// KovHandleMemory and KovHandleIndex: the numbered handles of one host-services instance.
#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "components/host/host_table.h"
#include "platform/system/machine.h"

namespace loom {
namespace {

// Gives plug-ins memory blocks under numbers, through two interfaces that work on the handle table
// in the instance's host-services fields. A number made through the first interface can thus be
// passed to the second, which gives out the bits of what the table's take returns. Failures show
// as 0 or null, since these methods return no KovResult.
PluginHandleTable& handlesOf(const void* self) { return hostFields<HostServicesFields>(self).handles; }

// A negative size is refused before the cast, because size_t(-1) would be the largest size there
// is.
int32_t handleNew(KovHandleMemory* self, int32_t size) {
    return size < 0 ? 0 : kovShield(0, [&] { return handlesOf(self).add(size_t(size), false); });
}

int32_t handleNewZeroed(KovHandleMemory* self, int32_t size) {
    return size < 0 ? 0 : kovShield(0, [&] { return handlesOf(self).add(size_t(size), true); });
}

void handleFree(KovHandleMemory* self, int32_t handle) { handlesOf(self).free(handle); }
int32_t handleSize(KovHandleMemory* self, int32_t handle) { return handlesOf(self).size(handle); }

int32_t handleResize(KovHandleMemory* self, int32_t handle, int32_t size) {
    return kovShield(0, [&] { return handlesOf(self).resize(handle, size) ? 1 : 0; });
}

// Gives null when the table has no block for the number, so the block is checked before its data
// is asked for.
void* handleLock(KovHandleMemory* self, int32_t handle) {
    const MemHandle block = handlesOf(self).block(handle);
    return block ? memData(block).data() : nullptr;
}

// Blocks never move while held, so unlocking has nothing to do.
int32_t handleUnlock(KovHandleMemory*, int32_t) { return 0; }

// Physical memory and swap together: 3000 bytes of one and 2000 of the other give 5000.
uint64_t handleFreeVirtual(KovHandleMemory*) {
    return kovShield<uint64_t>(0, [] {
        const MemoryStatus status = memoryStatus();
        return status.availablePhysical + status.availableSwap;
    });
}

constexpr KovHandleMemoryVtbl kHandleMemoryMethods = {
    KOV_HOST_UNKNOWN(KovHandleMemory),
    handleNew,
    handleNewZeroed,
    handleFree,
    handleSize,
    handleResize,
    handleLock,
    handleUnlock,
    handleFreeVirtual,
};

KovMemHandle handleTake(KovHandleIndex* self, int32_t handle) { return handlesOf(self).take(handle).bits(); }

constexpr KovHandleIndexVtbl kHandleIndexMethods = {KOV_HOST_UNKNOWN(KovHandleIndex), handleTake};

}  // namespace

KovResult makeHandleMemory(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kHandleMemoryMethods, out);
}

KovResult makeHandleIndex(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kHandleIndexMethods, out);
}

}  // namespace loom
