#pragma once

// Events that plug-ins send to the running piece: a queue of at most 100, each a property list, taken one
// per engine step. A script names an event's sender by a token, which is looked up among the live senders;
// it never hands the program a pointer.

#include <courseloom/plugin.h>

#include <functional>
#include <span>

#include "components/scripting/scripting.h"
#include "core/ids.h"
#include "lang/values/value.h"

namespace loom {

inline constexpr size_t kMaxQueuedEvents = 100;

/// Queues an event; `KOV_E_OUT_OF_MEMORY` when the queue is full. `icon` is the sending Sprite icon's
/// number, 0 for a Zorb.
KovResult zevPostEvent(KovSymbol event, KovUnknown* sender, std::span<const KovValue> arguments,
                       std::optional<int32_t> reply, int32_t icon = 0);

/// A copy of the queue; an empty list when there is none.
Value zevEventQueue();
/// Discards every queued event.
void zevFlushQueue();
/// True when an event waits and delivery is not suspended.
bool zevHasEvents();
/// Takes the first event out of the queue.
std::optional<Value> zevTakeEvent();

/// The Event responses that wait now. Without one, an event is dropped unless delivery is suspended.
void zevWatchIcon(IconId response);
void zevUnwatchIcon(IconId response);

void zevSetSuspended(bool suspended);
bool zevSuspended();

/// Answers the sender of an event that was sent with a reply. Nothing for a token of no live sender.
void zevSendReply(const Value& event, const Value& reply);

/// Called when an event is queued, so that the run loop wakes.
void zevSetWake(std::function<void()> wake);

/// A plug-in class that sends events: its display name ("Zorb " and its name) and its events.
struct EventSender {
    std::string name;
    std::vector<ZorbMethod> events;
};
/// The senders of the plug-in folders, in registry order.
std::vector<EventSender> zevZorbSenders();

/// Forgets the queue, the senders and the suspended state.
void zevResetRun();

}  // namespace loom
