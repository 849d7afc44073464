#pragma once

// Who sends events to a piece, which events each offers, and which of them an Event response awaits.
// The senders of a file are its Sprite icons that name a sprite type, in tree order, and then the plug-in
// classes that register the event interface, in registry order.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <courseloom/plugin.h>

#include "components/scripting/scripting.h"
#include "core/containers/tag_list.h"
#include "core/ids.h"

namespace loom {

struct EventSender {
    std::string name;  ///< As authors see it: "Icon " and the icon's title, or "Zorb " and the sender's name.
    IconId icon{};     ///< The Sprite icon of a sprite sender; none for a Zorb.
    std::vector<ZorbMethod> events;
};

/// What begins the display name of a Zorb sender, and the sender name that an event carries: "Zorb ".
const std::string& zevZorbSenderPrefix();
/// What begins the display name of a sprite sender, before its icon's title: "Icon ".
const std::string& zevIconSenderPrefix();

/// The senders of the file: its Sprite icons read afresh, the plug-in classes once until the run ends, each
/// an instance that lives until then.
std::vector<EventSender> zevSenders(FileIndex file);
std::vector<EventSender> zevCourseSenders();
/// Lets go of the plug-in classes' instances, and reads them again at the next `zevSenders`.
void zevForgetSenders();
/// The events of a sender that authors are offered: those not marked hidden.
std::vector<const ZorbMethod*> zevOfferedEvents(const EventSender& sender);

/// The event table of a sender's plug-in class: its sprites' table, or its own; empty when it has none.
std::string zevReadEventTable(KovEventSender* sender, bool sprite);
/// The name that a sender gives itself; empty when it gives none.
std::string zevSenderOwnName(KovEventSender* sender);

/// The events that one Event response awaits: senders named by their display name, and Sprite icons by
/// their number in the response's file.
class AwaitedEvents {
public:
    AwaitedEvents() = default;
    static AwaitedEvents of(IconId response);
    /// Both kinds of sender, or, when they cannot be stored, neither.
    [[nodiscard]] bool storeIn(IconId response) const;

    bool hasSender(const EventSender& sender) const { return entryOf(sender) != 0; }
    std::vector<std::string> eventsOf(const EventSender& sender) const;
    bool awaits(const EventSender& sender, std::string_view event) const;
    /// Every event that authors are offered of the sender; for one without such events, an entry of it.
    bool awaitsAll(const EventSender& sender) const;
    /// Adds the event or takes it away; taking away an empty name takes the sender's whole entry. False, with
    /// nothing changed, when the events awaited would outgrow what a response keeps.
    bool set(const EventSender& sender, std::string_view event, bool await);
    /// Awaits every offered event of the sender, or nothing of it; false as for `set`.
    bool setAll(const EventSender& sender, bool await);

private:
    TagList& listOf(const EventSender& sender);
    const TagList& listOf(const EventSender& sender) const;
    uint16_t entryOf(const EventSender& sender) const;
    bool putEntry(const EventSender& sender, const std::vector<std::string>& events);

    TagList named_;
    TagList sprites_;
};

/// Whether the response awaits the event of that name from a sender named so (its "Zorb " name) or sent by
/// that Sprite icon (a number in the response's file, 0 for none).
bool zevResponseAwaits(IconId response, std::string_view senderName, uint16_t icon, std::string_view event);

}  // namespace loom
