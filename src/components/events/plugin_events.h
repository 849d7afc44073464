#pragma once

// Events that plug-ins send to the running piece: a queue of at most 100, each a property list, taken one
// per engine step. A script names an event's sender by a token, which is looked up among the live senders;
// it never hands the program a pointer.

#include <courseloom/plugin.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/ids.h"
#include "lang/values/value.h"
#include "platform/base/bytes.h"

namespace loom {

inline constexpr size_t kMaxQueuedEvents = 100;

/// The arguments that a plug-in hands over with an event, read without trusting their address or their
/// count: none when any of them lies in memory that cannot be read, or when there are more than an event
/// holds.
std::optional<std::vector<KovValue>> zevReadArguments(const KovValue* arguments, int32_t count);

/// Queues an event; `KOV_E_OUT_OF_MEMORY` when the queue is full, `KOV_E_WRONG_STATE` for one posted while
/// another is being queued (its sender asked of its name or events). `icon` is the sending Sprite icon, none
/// for a Zorb; its sender's table is then the one of its sprites.
KovResult zevPostEvent(KovSymbol event, KovUnknown* sender, std::span<const KovValue> arguments,
                       std::optional<int32_t> reply, IconId icon = {});

/// A copy of the queue; an empty list when there is none.
Value zevEventQueue();
/// Discards every queued event.
void zevFlushQueue();
/// True when an event waits and delivery is not suspended.
bool zevHasEvents();
/// Takes the first event out of the queue.
std::optional<Value> zevTakeEvent();

/// The Event responses that wait now. Until one has waited in the run, an event is dropped unless delivery
/// is suspended; from then on events queue, also while none waits, until the run ends.
void zevWatchIcon(IconId response);
void zevUnwatchIcon(IconId response);
bool zevIsWatched(IconId response);
size_t zevWatchedCount();
/// The watched responses for a saved run, and given back when it resumes. A damaged block restores
/// nothing and answers false.
Bytes zevSaveWatch();
bool zevRestoreWatch(ByteView block);

/// What a queued event tells of itself for matching.
struct EventIdentity {
    std::string sender;  ///< "Zorb " and the sender's name.
    uint16_t icon = 0;   ///< The sending Sprite icon's number; 0 for a Zorb.
    std::string name;    ///< Without its "#".
};
EventIdentity zevIdentityOf(const Value& event);
/// Whether the response awaits the event, by its sender's name or by the sending icon. The answer is kept
/// until the run ends or the response's settings change.
bool zevMatchEvent(const EventIdentity& event, IconId response);
/// Forgets the kept answers, after an author changed what responses await.
void zevForgetMatches();

/// `EventsSuspended` is a variable of the run, kept with it when it is saved. It is read when first needed
/// and the answer kept until it is assigned or the run begins again.
struct SuspendedVariable {
    std::function<bool()> read;
    std::function<void(bool)> write;
};
void zevSetSuspendedVariable(SuspendedVariable variable);
/// The variable was assigned.
void zevSetSuspended(bool suspended);
bool zevSuspended();
/// Around a matched response: an Event response under an Interaction that suspends other events holds
/// delivery until it is done, or until `force`. Each answers whether `EventsSuspended` changed.
bool zevSuspendEvents(IconId response);
bool zevResumeEvents(IconId response, bool force);

/// Answers the sender of an event that was sent with a reply. Nothing for a token of no live sender.
void zevSendReply(const Value& event, const Value& reply);
/// The event can no longer reach its sender: its sender token becomes 0.
void zevReleaseSender(const Value& event);
/// The same for every event within the value, as a saved run gives it back: its senders are gone.
void zevReleaseSenders(const Value& value);

/// Called when an event is queued, so that the run loop wakes.
void zevSetWake(std::function<void()> wake);

/// At the start of a run: forgets the queue, the senders, the watched responses and the suspended state.
void zevResetRun();
/// When the run ends, or hosting stops: also frees what was kept for looking up names and matches.
void zevEndRun();

}  // namespace loom
