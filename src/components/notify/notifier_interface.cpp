// KovNotifier: how plug-ins add and remove notification clients.
#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "components/notify/notifications.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

/// The plug-in's kind, or none when it gave none or one that leads nowhere readable.
const KovGuid* readableKind(const KovGuid* kind) {
    KovGuid read;
    return kind && readModuleBytes(kind, &read, sizeof read) ? kind : nullptr;
}

KovResult notifierAdd(KovNotifier*, KovNotifyClient* client, const KovGuid* kind, const int32_t* interval,
                      int32_t value) {
    kind = readableKind(kind);
    // The interval is read through its pointer at every idle call, so it must lead somewhere readable.
    int32_t units;
    if (kind && client && interval && !readModuleBytes(interval, &units, sizeof units))
        return KOV_E_BAD_ARGUMENT;
    // The client is counted at once and called at every notification of its kind: it is taken only with a
    // method table that can be read up to its Notify.
    if (kind && client && !KOV_MODULE_METHOD(client, KovNotifyClientVtbl, Notify)) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return kovNotifyAddClient(client, kind, interval, value); });
}

KovResult notifierRemove(KovNotifier*, KovNotifyClient* client, const KovGuid* kind,
                         const int32_t* interval) {
    return kovShield(KOV_E_WRONG_STATE,
                     [&] { return kovNotifyRemoveClient(client, readableKind(kind), interval); });
}

KovResult notifierNotify(KovNotifier*, const KovGuid* kind, void* data) {
    return kovShield(KOV_E_WRONG_STATE, [&] { return kovNotifyKind(readableKind(kind), data); });
}

constexpr KovNotifierVtbl kNotifierMethods = {KOV_HOST_UNKNOWN(KovNotifier), notifierAdd, notifierRemove,
                                              notifierNotify};

}  // namespace

KovResult makeNotifier(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kNotifierMethods, out);
}

}  // namespace loom
