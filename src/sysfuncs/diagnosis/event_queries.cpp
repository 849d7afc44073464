/*
 * Answers numbered questions about the senders of plug-in events and about the Event responses
 * that await them. The first argument picks the query. The watch and suspend queries need only a
 * response, so they are settled before the list of senders is fetched; the rest look up a sender
 * by zero-based index, then one of its events. The two queries on awaited events go on to a helper
 * that loads, tests or changes the response's stored set.
 */
#include "sysfuncs/diagnosis/event_queries.h"

#include "components/events/event_senders.h"
#include "components/events/plugin_events.h"
#include "lang/values/conversion.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/references/back_references.h"
#include "storage/references/reference_walk.h"

namespace loom {
namespace {

enum class EventQuery : int32_t {
    SenderCount = 0,
    SenderName = 1,
    EventCount = 2,
    EventName = 3,
    EventDescription = 4,
    Awaits = 5,
    SetAwaited = 6,
    Watch = 7,
    SetSuspending = 8,
    ClearSuspending = 9,
};

/// Where each number stands after the selector.
enum Position : size_t { kIcon = 1, kSender = 2, kEvent = 3, kFlag = 4 };

// A missing argument counts as 0, so a call without arguments asks for the number of senders.
int32_t integerAt(Arguments arguments, size_t position) {
    return position < arguments.size() ? valueToInteger(arguments[position]) : 0;
}

/// The Event response that a script names; none for any other icon.
IconId eventResponse(Arguments arguments) {
    const IconId icon(uint32_t(integerAt(arguments, kIcon)));
    return iconIsValid(icon) && iconIsResponse(icon, AttachKind::Event) ? icon : IconId();
}

template <typename T>
const T* at(const std::vector<T>& items, int32_t index) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    return index >= 0 && size_t(index) < items.size() ? &items[size_t(index)] : nullptr;
}

Value awaitedEventQuery(EventQuery query, Arguments arguments, const EventSender& sender,
                        const ZorbMethod* event) {
    const IconId response = eventResponse(arguments);
    if (!response || !event) return 0;
    AwaitedEvents awaited = AwaitedEvents::of(response);
    if (query == EventQuery::Awaits) return awaited.awaits(sender, event->name) ? 1 : 0;
    awaited.set(sender, event->name, integerAt(arguments, kFlag) != 0);
    // A Sprite icon that the response names is one of its references.
    const std::optional<ReferenceList> former = iconCollectReferences(response);
    // The former references are collected before the new set is stored, because afterwards the
    // icon would already show the new ones and the back references could not be brought from old
    // to new.
    if (awaited.storeIn(response)) {
        if (former) (void)bkrefUpdate(response, *former);
        iconChanged(response);
    }
    zevForgetMatches();
    return 0;
}

}  // namespace

Value backDoorEventQuery(Arguments arguments) {
    using enum EventQuery;
    const auto query = EventQuery(integerAt(arguments, 0));
    if (query == Watch || query == SetSuspending || query == ClearSuspending) {
        const IconId response = eventResponse(arguments);
        if (!response) return 0;
        // For this query the sender's position holds a switch: nonzero starts watching, 0 or
        // nothing stops it.
        if (query == Watch && integerAt(arguments, kSender) != 0) zevWatchIcon(response);
        if (query == Watch && integerAt(arguments, kSender) == 0) zevUnwatchIcon(response);
        if (query != Watch) {
            iconSetInfo(response, sel::kSuspendOtherEvents, query == SetSuspending);
            iconChanged(response);
        }
        return 0;
    }

    // The sender and event pointers below point into this list, so it has to live until the answer
    // is made.
    const std::vector<EventSender> senders = zevCourseSenders();
    if (query == SenderCount) return int32_t(senders.size());
    const EventSender* sender = at(senders, integerAt(arguments, kSender));
    const bool wantsText = query == SenderName || query == EventName || query == EventDescription;
    // Without a sender the answer keeps the type the query promises: text for names and
    // descriptions, otherwise 0.
    if (!sender) return wantsText ? Value(std::string()) : Value(0);
    const ZorbMethod* event = at(sender->events, integerAt(arguments, kEvent));
    switch (query) {
    case SenderName: return sender->name;
    case EventCount: return int32_t(sender->events.size());
    case EventName: return event ? event->name : std::string();
    case EventDescription: return event ? event->description : std::string();
    case Awaits:
    case SetAwaited: return awaitedEventQuery(query, arguments, *sender, event);
    default: return 0;
    }
}

}  // namespace loom
