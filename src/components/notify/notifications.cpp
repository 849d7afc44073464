#include "components/notify/notifications.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "components/core/kov_core.h"
#include "components/host/host_calls.h"
#include "graphics/colors/program_palette.h"
#include "platform/base/scope.h"
#include "platform/system/clock.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

constexpr int32_t kDefaultInterval = 12;  // In 16 ms units, for a client that gives none.
constexpr int kUnitShift = 4;             // Milliseconds to 16 ms units.
constexpr int64_t kUnitMs = 1 << kUnitShift;
constexpr uint32_t kEarly = 2;

struct Client {
    KovPtr<KovNotifyClient> client;
    KovGuid kind;
    const int32_t* interval;  ///< The plug-in's own word, read at each call.
    int32_t value;
    uint32_t lastCall;
    uint64_t serial;  ///< Tells this entry from one added later for the same client.
};

struct Notifications {
    std::vector<Client> clients;
    std::vector<KovGuid> broadcasting;  ///< The kinds whose clients are being called now.
    uint64_t nextSerial = 0;
    void (*wakeEngine)() = nullptr;
} state;

/// The interval that a client's word holds at this call; none when it gave no word, or one that can no
/// longer be read.
std::optional<int32_t> intervalOf(const Client& entry) {
    int32_t interval = 0;
    if (!entry.interval || !readModuleBytes(entry.interval, &interval, sizeof interval)) return std::nullopt;
    return interval;
}

Client* clientWithSerial(uint64_t serial) {
    for (Client& entry : state.clients)
        if (entry.serial == serial) return &entry;
    return nullptr;
}

constexpr std::array<const KovGuid*, 5> kKindIds = {&KOV_NOTIFY_TIMER, &KOV_NOTIFY_IDLE,
                                                    &KOV_NOTIFY_PALETTE_CHANGED, &KOV_NOTIFY_WINDOW_SHOWN,
                                                    &KOV_NOTIFY_WINDOW_DESTROYED};

bool isBroadcasting(const KovGuid& kind) {
    return std::ranges::find(state.broadcasting, kind) != state.broadcasting.end();
}

void broadcast(const KovGuid& kind, void* data) {
    state.broadcasting.push_back(kind);
    const ScopeExit done([&] { state.broadcasting.erase(std::ranges::find(state.broadcasting, kind)); });
    const bool idle = kind == KOV_NOTIFY_IDLE;
    const uint32_t now = tickCount();
    // From the last to the first of those there when the broadcast began. A client may add or remove
    // clients while it is called, so each is looked up again, skipped once removed, and held while it runs.
    std::vector<uint64_t> due;
    for (auto entry = state.clients.rbegin(); entry != state.clients.rend(); ++entry)
        if (entry->kind == kind) due.push_back(entry->serial);
    for (const uint64_t serial : due) {
        Client* found = clientWithSerial(serial);
        if (!found) continue;
        Client& entry = *found;
        int32_t elapsed = int32_t(now - entry.lastCall) >> kUnitShift;
        if (idle) {
            const std::optional<int32_t> interval = intervalOf(entry);
            if (interval && *interval > elapsed) continue;
        }
        if (idle) entry.lastCall = now;
        KovPtr<KovNotifyClient> held = KovPtr<KovNotifyClient>::share(entry.client.get());
        const int32_t value = entry.value;
        kovCallPlugin([&] { return held->Notify(held.get(), &kind, idle ? &elapsed : data, value); });
    }
}

// The screen has no hardware palette; what stands for its change is the program installing a palette of
// other colours.
void paletteChanged() { kovNotify(NotifyKind::PaletteChanged); }

}  // namespace

const KovGuid& notifyKindId(NotifyKind kind) { return *kKindIds[size_t(kind)]; }

void kovSetEngineWaker(void (*wake)()) { state.wakeEngine = wake; }

void kovNotifyInit() {
    kovNotifyReleaseClients();
    kovNotifyTerm();
    colorSetChangeListener(paletteChanged);
}

void kovNotifyReleaseClients() {
    // Moved out first, so that a client's release finds the registry empty.
    std::vector<Client> clients = std::move(state.clients);
    state.clients.clear();
}

void kovNotifyTerm() {
    colorSetChangeListener(nullptr);
    for (Client& entry : state.clients) (void)entry.client.release();
    state.clients.clear();
}

void kovNotify(NotifyKind kind, void* data) { broadcast(notifyKindId(kind), data); }

bool kovNotifyHasClients(NotifyKind kind) {
    return std::ranges::any_of(state.clients,
                               [&](const Client& entry) { return entry.kind == notifyKindId(kind); });
}

KovResult kovNotifyKind(const KovGuid* kind, void* data) {
    if (!kind) return KOV_E_BAD_ARGUMENT;
    // A plug-in that tells the kind it is hearing, from inside its call, would be called again without end.
    // The program's own broadcasts, from a loop that a client's dialog runs, go on.
    if (isBroadcasting(*kind)) return KOV_E_WRONG_STATE;
    broadcast(*kind, data);
    return KOV_OK;
}

std::optional<uint32_t> kovNotifyIdle(bool early) {
    const uint32_t now = tickCount();
    std::optional<uint32_t> next;
    for (const Client& entry : state.clients) {
        if (!(entry.kind == KOV_NOTIFY_IDLE)) continue;
        const int32_t interval = intervalOf(entry).value_or(kDefaultInterval);
        // The time since the last call is the unsigned difference, also across the clock's wrap. A vast
        // interval waits as long as 32 bits can tell; wrapped, it would be due at once and keep the engine
        // from sleeping.
        const uint32_t since = now - entry.lastCall;
        const int64_t due = int64_t(interval) * kUnitMs - int64_t(since);
        const uint32_t wait = uint32_t(std::clamp<int64_t>(due, 0, UINT32_MAX));
        next = next ? std::min(*next, wait) : wait;
    }
    if (next && early) next = *next > kEarly ? *next - kEarly : 0;
    return next;
}

KovResult kovNotifyAddClient(KovNotifyClient* client, const KovGuid* kind, const int32_t* interval,
                             int32_t value) {
    if (!kind) return KOV_E_BAD_ARGUMENT;
    if (!client) return KOV_E_MISSING_INTERFACE;
    state.clients.push_back(
        {KovPtr<KovNotifyClient>::share(client), *kind, interval, value, tickCount(), state.nextSerial++});
    if (*kind == KOV_NOTIFY_IDLE && state.wakeEngine) state.wakeEngine();
    return KOV_OK;
}

KovResult kovNotifyRemoveClient(KovNotifyClient* client, const KovGuid* kind, const int32_t* interval) {
    if (!kind) return KOV_OK;
    for (size_t index = state.clients.size(); index-- > 0;) {
        const Client& entry = state.clients[index];
        if (entry.client.get() == client && entry.interval == interval && entry.kind == *kind) {
            Client removed = std::move(state.clients[index]);
            state.clients.erase(state.clients.begin() + ptrdiff_t(index));
            return KOV_OK;  // `removed` releases the client here.
        }
    }
    return KOV_OK;
}

}  // namespace loom
