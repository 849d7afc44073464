// KovNotifier: how plug-ins add and remove notification clients.
#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "components/notify/notifications.h"

namespace loom {
namespace {

KovResult notifierAdd(KovNotifier*, KovNotifyClient* client, const KovGuid* kind, const int32_t* interval,
                      int32_t value) {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] { return kovNotifyAddClient(client, kind, interval, value); });
}

KovResult notifierRemove(KovNotifier*, KovNotifyClient* client, const KovGuid* kind,
                         const int32_t* interval) {
    return kovShield(KOV_E_WRONG_STATE, [&] { return kovNotifyRemoveClient(client, kind, interval); });
}

KovResult notifierNotify(KovNotifier*, const KovGuid* kind, void* data) {
    return kovShield(KOV_E_WRONG_STATE, [&] { return kovNotifyKind(kind, data); });
}

constexpr KovNotifierVtbl kNotifierMethods = {KOV_HOST_UNKNOWN(KovNotifier), notifierAdd, notifierRemove,
                                              notifierNotify};

}  // namespace

KovResult makeNotifier(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kNotifierMethods, out);
}

}  // namespace loom
