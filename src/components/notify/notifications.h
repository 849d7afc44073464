#pragma once

// Notification clients: plug-ins that hear of palette changes, timers, idle time and the presentation
// window. Plug-ins add and remove themselves through the host interface `KovNotifier`.

#include <courseloom/plugin.h>

#include <cstdint>
#include <optional>

namespace loom {

enum class NotifyKind : uint8_t { Timer, Idle, PaletteChanged, WindowShown, WindowDestroyed };

const KovGuid& notifyKindId(NotifyKind kind);

/// Calls the clients of a kind; idle clients only when their interval has passed. Each client is held
/// for the length of its call, so that it may remove itself.
void kovNotify(NotifyKind kind, void* data = nullptr);

bool kovNotifyHasClients(NotifyKind kind);

/// Milliseconds until the next idle client is due, 0 when one is overdue, none without idle clients. With
/// `early`, 2 ms sooner.
std::optional<uint32_t> kovNotifyIdle(bool early = false);

/// Who wakes the engine when an idle client arrives; the engine sets it.
void kovSetEngineWaker(void (*wake)());

KovResult kovNotifyAddClient(KovNotifyClient* client, const KovGuid* kind, const int32_t* interval,
                             int32_t value);
KovResult kovNotifyRemoveClient(KovNotifyClient* client, const KovGuid* kind, const int32_t* interval);
/// Calls the clients of a kind given by its identifier, one of the host's five or one that plug-ins agree
/// on among themselves; `KOV_E_BAD_ARGUMENT` without one, `KOV_E_WRONG_STATE` while the kind's clients are
/// being called already.
KovResult kovNotifyKind(const KovGuid* kind, void* data);

/// Starts with no client.
void kovNotifyInit();
/// Releases every client, before the plug-ins' terminate calls.
void kovNotifyReleaseClients();
/// The end, once the core has stopped. A client added since the release (only a terminate call can) is
/// dropped without a call, since its module may be gone.
void kovNotifyTerm();

}  // namespace loom
