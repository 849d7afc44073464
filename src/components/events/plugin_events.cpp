#include "components/events/plugin_events.h"

#include <map>
#include <set>

#include "components/core/kov_core.h"
#include "components/host/host_calls.h"
#include "components/registry/registrations.h"
#include "components/scripting/scripting.h"
#include "components/values/kov_values.h"
#include "core/symbols.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"

namespace loom {
namespace {

constexpr std::string_view kSenderKey = "__Sender";
constexpr std::string_view kSenderNameKey = "__SenderZorbName";
constexpr std::string_view kSenderIconKey = "__SenderIconId";
constexpr std::string_view kEventNameKey = "__EventName";
constexpr std::string_view kArgumentCountKey = "__NumArgs";
constexpr std::string_view kReplyKey = "__ReplyRefcon";
constexpr std::string_view kZorbPrefix = "Zorb ";
constexpr size_t kNameSize = 256;
constexpr size_t kTableSize = 64000;

/// A sender of a queued event, and the reference its reply must carry.
struct LiveSender {
    KovPtr<KovEventSender> sender;
    std::optional<int32_t> reply;
};

struct EventState {
    std::optional<Value> queue;
    std::map<int32_t, LiveSender> senders;  // by token
    std::set<IconId> watched;
    int32_t nextToken = 0;
    bool suspended = false;
    std::function<void()> wake;
} events;

std::string senderName(KovEventSender* sender) {
    std::string name(kNameSize, '\0');
    if (kovCallPlugin([&] { return sender->vtbl->Name(sender, name.data(), int32_t(name.size())); }) !=
        KOV_OK)
        return {};
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    return name;
}

/// The argument names of the event in the sender's table; empty when it has none or no table.
std::vector<std::string> argumentNames(KovEventSender* sender, bool sprite, std::string_view event) {
    std::string table(kTableSize, '\0');
    const KovResult read = kovCallPlugin([&] {
        return sprite ? sender->vtbl->SpriteEventTable(sender, table.data(), int32_t(table.size()))
                      : sender->vtbl->EventTable(sender, table.data(), int32_t(table.size()));
    });
    if (read != KOV_OK) return {};
    table.resize(table.find('\0') == std::string::npos ? table.size() : table.find('\0'));
    for (const ZorbMethod& entry : mmzParseEventTable(table)) {
        if (symIntern(entry.name) == symIntern(event)) return entry.argNames;
    }
    return {};
}

Value symbolKey(std::string_view name) { return Value(symIntern(name)); }

}  // namespace

KovResult zevPostEvent(KovSymbol event, KovUnknown* sender, std::span<const KovValue> arguments,
                       std::optional<int32_t> reply, int32_t icon) {
    if (events.watched.empty() && !events.suspended) return KOV_OK;
    if (events.queue && events.queue->object() && size_t(events.queue->object()->count()) >= kMaxQueuedEvents)
        return KOV_E_OUT_OF_MEMORY;
    KovPtr<KovEventSender> face;
    if (sender) kovQuery(sender, IID_KovEventSender, face.out());
    const std::string eventName = symName(SymbolId(uint32_t(event)));
    if (eventName.empty()) return KOV_E_BAD_ARGUMENT;

    Value entry = valueNewPropertyList();
    ComplexObject* list = entry.object();
    if (!list) return KOV_E_OUT_OF_MEMORY;
    const int32_t token = face ? ++events.nextToken : 0;
    const std::vector<std::string> names =
        face ? argumentNames(face.get(), icon != 0, eventName) : std::vector<std::string>{};
    bool added = list->appendProperty(symbolKey(kSenderKey), token) == Error::None;
    added = added && list->appendProperty(symbolKey(kSenderNameKey),
                                          std::string(kZorbPrefix) + (face ? senderName(face.get()) : "")) ==
                         Error::None;
    if (icon) added = added && list->appendProperty(symbolKey(kSenderIconKey), icon) == Error::None;
    added = added &&
            list->appendProperty(symbolKey(kEventNameKey), Value(SymbolId(uint32_t(event)))) == Error::None;
    added =
        added && list->appendProperty(symbolKey(kArgumentCountKey), int32_t(arguments.size())) == Error::None;
    for (size_t i = 0; added && i < arguments.size(); ++i) {
        KovValue copy = arguments[i];
        Value value;
        if (const KovResult converted = kovToValue(copy, value, Ownership::Copy); converted != KOV_OK)
            return converted;
        const std::string key = i < names.size() && !names[i].empty() ? names[i] : "arg" + std::to_string(i);
        added = list->appendProperty(symbolKey(key), std::move(value)) == Error::None;
    }
    if (reply) added = added && list->appendProperty(symbolKey(kReplyKey), token) == Error::None;
    if (!added) return KOV_E_OUT_OF_MEMORY;

    if (!events.queue) events.queue = valueNewList();
    if (!events.queue->object() || events.queue->object()->append(std::move(entry)) != Error::None)
        return KOV_E_OUT_OF_MEMORY;
    if (face) events.senders[token] = {std::move(face), reply};
    if (events.wake) events.wake();
    return KOV_OK;
}

Value zevEventQueue() {
    if (!events.queue) return valueNewList();
    return valueDeepCopy(*events.queue).value_or(valueNewList());
}

void zevFlushQueue() { events.queue.reset(); }

bool zevHasEvents() {
    return !events.suspended && events.queue && events.queue->object() && events.queue->object()->count() > 0;
}

std::optional<Value> zevTakeEvent() {
    if (!zevHasEvents()) return std::nullopt;
    ComplexObject* queue = events.queue->object();
    Value first = *queue->valueAt(1);
    (void)queue->deleteAt(1);
    return first;
}

void zevWatchIcon(IconId response) { events.watched.insert(response); }
void zevUnwatchIcon(IconId response) { events.watched.erase(response); }

void zevSetSuspended(bool suspended) { events.suspended = suspended; }
bool zevSuspended() { return events.suspended; }

void zevSendReply(const Value& event, const Value& reply) {
    const ComplexObject* list = event.object();
    if (!list) return;
    const Value* token = list->property(symbolKey(kSenderKey));
    const Value* name = list->property(symbolKey(kEventNameKey));
    if (!token || !name || !token->isInteger()) return;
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

std::vector<EventSender> zevZorbSenders() {
    std::vector<EventSender> senders;
    for (const Registration& registration : kovRegistrationsOf(IID_KovEventSender)) {
        KovPtr<KovEventSender> sender;
        if (kovRegCreateInstance(registration.reg, &IID_KovEventSender, sender.out()) != KOV_OK || !sender)
            continue;
        std::string table(kTableSize, '\0');
        if (kovCallPlugin([&] {
                return sender->EventTable(sender.get(), table.data(), int32_t(table.size()));
            }) != KOV_OK)
            table.clear();
        table.resize(table.find('\0') == std::string::npos ? table.size() : table.find('\0'));
        senders.push_back({std::string(kZorbPrefix) + senderName(sender.get()), mmzParseEventTable(table)});
    }
    return senders;
}

void zevSetWake(std::function<void()> wake) { events.wake = std::move(wake); }

void zevResetRun() {
    events.queue.reset();
    events.senders.clear();
    events.watched.clear();
    events.suspended = false;
}

}  // namespace loom
