#pragma once

// Notification clients: plug-ins that hear of palette changes, timers, idle time and the presentation
// window. Plug-ins add and remove themselves through the host interface `KovNotifier`.

#include <courseloom/plugin.h>

#include <cstdint>
#include <optional>

namespace loom {

enum class NotifyKind : uint8_t { Timer, Idle, PaletteChanged, WindowShown, WindowDestroyed };

const KovGuid& notifyKindId(NotifyKind kind);

/// Calls the clients of a kind; idle clients only when their interval has passed.
void kovNotify(NotifyKind kind);

/// Milliseconds until the next idle client is due, 0 when one is overdue, none without idle clients. With
/// `early`, 2 ms sooner.
std::optional<uint32_t> kovNotifyIdle(bool early = false);

}  // namespace loom
