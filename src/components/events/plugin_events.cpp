#include "components/events/plugin_events.h"

#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "components/core/kov_core.h"
#include "components/events/event_senders.h"
#include "components/host/host_calls.h"
#include "components/values/kov_values.h"
#include "core/symbols.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"
#include "platform/base/scope.h"
#include "platform/system/shared_library.h"
#include "platform/text/code_page.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_types.h"
#include "storage/icons/selectors.h"

namespace loom {
namespace {

constexpr std::string_view kSenderKey = "__Sender";
constexpr std::string_view kSenderNameKey = "__SenderZorbName";
constexpr std::string_view kSenderIconKey = "__SenderIconId";
constexpr std::string_view kEventNameKey = "__EventName";
constexpr std::string_view kArgumentCountKey = "__NumArgs";
constexpr std::string_view kReplyKey = "__ReplyRefcon";
constexpr std::string_view kUnnamedArgument = "arg";

/// Hashes a key by its bytes: rotated right by a byte, then the next byte mixed in.
template <typename Key>
struct ByteHash {
    size_t operator()(const Key& key) const {
        uint32_t hash = 0;
        for (const uint8_t byte : std::bit_cast<std::array<uint8_t, sizeof(Key)>>(key))
            hash = ((hash >> 8) | (hash << 24)) ^ byte;
        return hash;
    }
};

struct ArgumentKey {
    uint32_t sender = 0;  ///< The symbol of the sender's own name.
    uint32_t event = 0;
    uint32_t icon = 0;  ///< 0 for a Zorb.
    uint32_t index = 0;
    friend bool operator==(const ArgumentKey&, const ArgumentKey&) = default;
};

struct MatchKey {
    uint32_t sender = 0;  ///< The symbol of the event's whole sender name; 0 when matching by icon.
    uint32_t icon = 0;    ///< 0 when matching by name.
    uint32_t event = 0;
    uint32_t response = 0;
    friend bool operator==(const MatchKey&, const MatchKey&) = default;
};

/// A sender of a queued event, and the reference its reply must carry.
struct LiveSender {
    KovPtr<KovEventSender> sender;
    std::optional<int32_t> reply;
};

struct EventState {
    std::optional<Value> queue;
    std::map<int32_t, LiveSender> senders;  // by token
    std::vector<IconId> watched;            // in the order they began to wait
    bool anyWatched = false;                // since the run began
    int32_t nextToken = 0;
    /// `EventsSuspended` as last read or assigned; none until it is needed in a run.
    std::optional<bool> suspended;
    SuspendedVariable variable;
    std::function<void()> wake;
    /// An event is being built, and its sender asked of its name and events.
    bool posting = false;
    std::unordered_map<ArgumentKey, SymbolId, ByteHash<ArgumentKey>> argumentNames;
    std::unordered_map<MatchKey, bool, ByteHash<MatchKey>> matches;
} events;

Value symbolKey(std::string_view name) { return Value(symIntern(name)); }

uint32_t symbolOf(std::string_view text) { return raw(symIntern(text)); }

/// The keys of an event's arguments: their names in the sender's table, else "arg" and the position. On a
/// miss the whole table is read into the cache, and an argument that it leaves unnamed, or does not list, is
/// kept as such, so that a sender's table is read once in a run and not again for each event that it sends.
std::vector<std::string> argumentKeys(KovEventSender* sender, const std::string& senderName,
                                      std::string_view event, IconId icon, size_t count) {
    const ArgumentKey first{symbolOf(senderName), symbolOf(event), icon.bits(), 0};
    const auto keyAt = [&](size_t index) {
        ArgumentKey key = first;
        key.index = uint32_t(index);
        return key;
    };
    bool missed = false;
    for (size_t index = 0; index < count && !missed; ++index)
        missed = !events.argumentNames.contains(keyAt(index));
    if (missed) {
        for (const ZorbMethod& entry : mmzParseEventTable(zevReadEventTable(sender, bool(icon)))) {
            for (size_t i = 0; i < entry.argNames.size(); ++i) {
                const ArgumentKey each{first.sender, symbolOf(entry.name), first.icon, uint32_t(i)};
                events.argumentNames.try_emplace(each, symIntern(entry.argNames[i]));
            }
        }
        for (size_t index = 0; index < count; ++index)
            events.argumentNames.try_emplace(keyAt(index), SymbolId::None);
    }
    std::vector<std::string> keys;
    for (size_t index = 0; index < count; ++index) {
        const SymbolId name = events.argumentNames.at(keyAt(index));
        keys.push_back(name != SymbolId::None ? symName(name)
                                              : std::string(kUnnamedArgument) + std::to_string(index));
    }
    return keys;
}

/// The token of a sender and its reply reference: the one it has already, else a new one. So a sender
/// that posts without replies holds one token for the whole run.
int32_t tokenFor(const KovEventSender* sender, std::optional<int32_t> reply) {
    for (const auto& [token, live] : events.senders)
        if (live.sender.get() == sender && live.reply == reply) return token;
    return ++events.nextToken;
}

Value property(const Value& event, std::string_view name) {
    const ComplexObject* list = event.object();
    const Value* found = list ? list->property(symbolKey(name)) : nullptr;
    return found ? *found : Value();
}

bool suspendedNow() {
    if (!events.suspended) events.suspended = events.variable.read && events.variable.read();
    return *events.suspended;
}

/// Assigns `EventsSuspended`; true when that changed it.
bool assignSuspended(bool suspended) {
    if (suspendedNow() == suspended) return false;
    events.suspended = suspended;
    if (events.variable.write) events.variable.write(suspended);
    return true;
}

bool isSuspendingEventResponse(IconId response) {
    return iconIsResponse(response, AttachKind::Event) &&
           iconType(iconParent(response)) == IconType::Interaction &&
           iconGetInfo(response, sel::kSuspendOtherEvents);
}

}  // namespace

std::optional<std::vector<KovValue>> zevReadArguments(const KovValue* arguments, int32_t count) {
    if (count < 0 || count > kMaxListCount || (count > 0 && !arguments)) return std::nullopt;
    std::vector<KovValue> read(static_cast<size_t>(count));
    if (!readModuleBytes(arguments, read.data(), read.size() * sizeof(KovValue))) return std::nullopt;
    return read;
}

KovResult zevPostEvent(KovSymbol event, KovUnknown* sender, std::span<const KovValue> arguments,
                       std::optional<int32_t> reply, IconId icon) {
    if (!events.anyWatched && !suspendedNow()) return KOV_OK;
    // A sender that posts while it is asked of its name or its events for another would be asked again
    // without end.
    if (events.posting) return KOV_E_WRONG_STATE;
    events.posting = true;
    const ScopeExit posted([] { events.posting = false; });
    if (events.queue && events.queue->object() && size_t(events.queue->object()->count()) >= kMaxQueuedEvents)
        return KOV_E_OUT_OF_MEMORY;
    KovPtr<KovEventSender> face;
    if (sender) {
        // The sender is the plug-in's word: it is asked only through a method table that can be read, and its
        // answer is used only when its own table can be read up to its last routine.
        if (!KOV_MODULE_METHOD(sender, KovUnknownVtbl, QueryInterface)) return KOV_E_BAD_ARGUMENT;
        if (kovQuery(sender, IID_KovEventSender, face.out()) != KOV_OK) (void)face.release();
        if (face && !KOV_MODULE_METHOD(face.get(), KovEventSenderVtbl, Reply)) {
            (void)face.release();
            return KOV_E_BAD_ARGUMENT;
        }
    }
    const std::string eventName = symName(SymbolId(uint32_t(event)));
    if (eventName.empty()) return KOV_E_BAD_ARGUMENT;

    Value entry = valueNewPropertyList();
    ComplexObject* list = entry.object();
    if (!list) return KOV_E_OUT_OF_MEMORY;
    const int32_t token = face ? tokenFor(face.get(), reply) : 0;
    const std::string ownName = face ? zevSenderOwnName(face.get()) : std::string();
    bool added = list->appendProperty(symbolKey(kSenderKey), token) == Error::None;
    added = added &&
            list->appendProperty(symbolKey(kSenderNameKey), zevZorbSenderPrefix() + ownName) == Error::None;
    if (icon)
        added = added && list->appendProperty(symbolKey(kSenderIconKey), int32_t(icon.bits())) == Error::None;
    added = added &&
            list->appendProperty(symbolKey(kEventNameKey), Value(SymbolId(uint32_t(event)))) == Error::None;
    added =
        added && list->appendProperty(symbolKey(kArgumentCountKey), int32_t(arguments.size())) == Error::None;
    std::vector<std::string> keys;
    if (face) keys = argumentKeys(face.get(), ownName, eventName, icon, arguments.size());
    for (size_t i = 0; added && i < arguments.size(); ++i) {
        KovValue copy = arguments[i];
        Value value;
        if (const KovResult converted = kovToValue(copy, value, Ownership::Copy); converted != KOV_OK)
            return converted;
        const std::string key = face ? keys[i] : std::string(kUnnamedArgument) + std::to_string(i);
        added = list->appendProperty(symbolKey(key), std::move(value)) == Error::None;
    }
    if (reply) added = added && list->appendProperty(symbolKey(kReplyKey), *reply) == Error::None;
    if (!added) return KOV_E_OUT_OF_MEMORY;

    if (!events.queue) events.queue = valueNewList();
    if (!events.queue->object() || events.queue->object()->append(std::move(entry)) != Error::None)
        return KOV_E_OUT_OF_MEMORY;
    if (face) events.senders.try_emplace(token, LiveSender{std::move(face), reply});
    if (events.wake) events.wake();
    return KOV_OK;
}

Value zevEventQueue() {
    if (!events.queue) return valueNewList();
    return valueDeepCopy(*events.queue).value_or(valueNewList());
}

void zevFlushQueue() { events.queue.reset(); }

bool zevHasEvents() {
    return events.queue && events.queue->object() && events.queue->object()->count() > 0 && !suspendedNow();
}

std::optional<Value> zevTakeEvent() {
    if (!zevHasEvents()) return std::nullopt;
    ComplexObject* queue = events.queue->object();
    Value first = *queue->valueAt(1);
    (void)queue->deleteAt(1);
    return first;
}

void zevWatchIcon(IconId response) {
    if (!zevIsWatched(response)) events.watched.push_back(response);
    events.anyWatched = true;
}
void zevUnwatchIcon(IconId response) { std::erase(events.watched, response); }
bool zevIsWatched(IconId response) {
    return std::ranges::find(events.watched, response) != events.watched.end();
}

size_t zevWatchedCount() { return events.watched.size(); }

Bytes zevSaveWatch() {
    ByteWriter out;
    out.u32(uint32_t(events.watched.size()));
    for (const IconId response : events.watched) out.u32(response.bits());
    return out.take();
}

bool zevRestoreWatch(ByteView block) {
    ByteReader in(block);
    const uint32_t count = in.u32();
    if (!in.ok() || in.remaining() != size_t(count) * sizeof(uint32_t)) return false;
    std::vector<IconId> watched;
    for (uint32_t i = 0; i < count; ++i) {
        const IconId response(in.u32());
        if (iconIsResponse(response, AttachKind::Event)) watched.push_back(response);
    }
    events.watched = std::move(watched);
    events.anyWatched = events.anyWatched || !events.watched.empty();
    return true;
}

EventIdentity zevIdentityOf(const Value& event) {
    EventIdentity identity{.sender = valueToText(property(event, kSenderNameKey)),
                           .icon = IconId(uint32_t(valueToInteger(property(event, kSenderIconKey)))).number(),
                           .name = valueToText(property(event, kEventNameKey))};
    if (identity.name.starts_with('#')) identity.name.erase(0, 1);
    return identity;
}

bool zevMatchEvent(const EventIdentity& event, IconId response) {
    const auto cached = [&](const MatchKey& key, std::string_view sender, uint16_t icon) {
        const auto [at, added] = events.matches.try_emplace(key, false);
        if (added) at->second = zevResponseAwaits(response, sender, icon, event.name);
        return at->second;
    };
    const uint32_t name = symbolOf(textToLower(event.name));
    if (cached({symbolOf(event.sender), 0, name, response.bits()}, event.sender, 0)) return true;
    return event.icon && cached({0, event.icon, name, response.bits()}, {}, event.icon);
}

void zevForgetMatches() { events.matches.clear(); }

void zevSetSuspendedVariable(SuspendedVariable variable) {
    events.variable = std::move(variable);
    events.suspended.reset();
}

void zevSetSuspended(bool suspended) { events.suspended = suspended; }
bool zevSuspended() { return suspendedNow(); }

bool zevSuspendEvents(IconId response) {
    return isSuspendingEventResponse(response) && assignSuspended(true);
}

bool zevResumeEvents(IconId response, bool force) {
    return (force || isSuspendingEventResponse(response)) && assignSuspended(false);
}

void zevSendReply(const Value& event, const Value& reply) {
    const ComplexObject* list = event.object();
    if (!list) return;
    const Value* token = list->property(symbolKey(kSenderKey));
    const Value* name = list->property(symbolKey(kEventNameKey));
    // An event sent without reply has no reference to answer with.
    const Value* reference = list->property(symbolKey(kReplyKey));
    if (!token || !name || !reference || !token->isInteger()) return;
    // The sender's token names its reference too: the one the sender gave is answered, whatever a script
    // did to the copy it shows.
    const auto found = events.senders.find(token->integer());
    if (found == events.senders.end() || !found->second.reply) return;
    Value copy = reply;
    KovValue answer{};
    if (valueToKov(copy, answer) != KOV_OK) return;
    KovEventSender* sender = found->second.sender.get();
    const KovSymbol symbol = KovSymbol(raw(valueToSymbol(*name)));
    (void)kovCallPlugin([&] { return sender->vtbl->Reply(sender, symbol, &answer, *found->second.reply); });
    kovValueRelease(answer);
}

void zevReleaseSender(const Value& event) {
    if (ComplexObject* list = event.object(); list && list->property(symbolKey(kSenderKey)))
        (void)list->setProperty(symbolKey(kSenderKey), 0);
}

void zevReleaseSenders(const Value& value) {
    std::set<const ComplexObject*> seen;
    std::vector<const ComplexObject*> pending;
    const auto visit = [&](const Value& each) {
        if (const ComplexObject* list = each.object(); list && seen.insert(list).second) {
            zevReleaseSender(each);
            pending.push_back(list);
        }
    };
    visit(value);
    while (!pending.empty()) {
        const ComplexObject* list = pending.back();
        pending.pop_back();
        for (const Value& element : list->values()) visit(element);
    }
}

void zevSetWake(std::function<void()> wake) { events.wake = std::move(wake); }

void zevResetRun() {
    events.queue.reset();
    events.senders.clear();
    events.watched.clear();
    events.anyWatched = false;
    events.suspended.reset();
    events.argumentNames.clear();
    events.matches.clear();
    zevForgetSenders();
}

void zevEndRun() { zevResetRun(); }

}  // namespace loom
