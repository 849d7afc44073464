/*
 * Gathers the senders whose events a piece can await, and reads and edits the list of awaited
 * events that a response icon keeps in two properties. Sprite senders are rebuilt at each request
 * by walking the file's icons, while plug-in senders come from a cache filled at first use and
 * emptied by `zevForgetSenders`. `AwaitedEvents` works on lists of its own: `of` fills them from
 * the response, `set` and `setAll` change them, and the response sees nothing of that until
 * `storeIn`. Each list holds one entry per sender, itself a tag list that names the sender and
 * then its events.
 */
#include "components/events/event_senders.h"

#include <algorithm>

#include "components/assets/asset_registry.h"
#include "components/host/host_calls.h"
#include "components/registry/registrations.h"
#include "components/sprites/sprite_assets.h"
#include "core/text/string_table.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_types.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/selectors.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

constexpr size_t kNameSize = 256;
constexpr size_t kTableSize = 64000;
// Within an entry, tag 1 says who sends and the events follow from tag 2. A sender "Zorb Clock"
// awaited for "Tick" and "Alarm" is kept as 1 = "Zorb Clock", 2 = "Tick", 3 = "Alarm".
constexpr uint16_t kSenderTag = 1;
constexpr int kZorbSenderText = 8144;
constexpr int kIconSenderText = 8145;

/// The plug-in classes that send events, read once a run: their instances stay until the run ends, so that
/// one that begins to post events once it is made goes on doing so.
struct ZorbSenders {
    std::vector<EventSender> listed;
    // Filled in step with `listed` and held only for the references, which keep the instances
    // alive.
    std::vector<KovPtr<KovEventSender>> instances;
};
// Unset means not read yet. A run without such plug-ins holds an empty list here, so the registry
// is not read again at each request.
std::optional<ZorbSenders> zorbSenders;

std::string untilNul(std::string text) {
    // Without a NUL, `find` gives `npos`, and the minimum keeps the whole text.
    text.resize(std::min(text.find('\0'), text.size()));
    return text;
}

/// The sender, when its method table can be read up to its last routine; none otherwise, let go of
/// without being called when it lacks even the routines of every interface.
KovPtr<KovEventSender> readableSender(KovPtr<KovEventSender> sender) {
    // A null sender passes straight through, so the lines below deal only with a real object.
    if (!sender || (KOV_MODULE_METHOD(sender.get(), KovEventSenderVtbl, QueryInterface) &&
                    KOV_MODULE_METHOD(sender.get(), KovEventSenderVtbl, Reply)))
        return sender;
    // Detaching the pointer keeps its destructor from calling a `Release` that cannot be read.
    // Where `Release` can be read, the reference is given back as usual on return.
    if (!KOV_MODULE_METHOD(sender.get(), KovEventSenderVtbl, Release)) (void)sender.release();
    return {};
}

/// A new instance of the class behind a registration, asked for its event interface.
KovPtr<KovEventSender> senderOf(KovDictionary* registration) {
    KovPtr<KovEventSender> sender;
    if (!registration || kovRegCreateInstance(registration, &IID_KovEventSender, sender.out()) != KOV_OK)
        return {};
    return readableSender(std::move(sender));
}

ZorbSenders readZorbSenders() {
    ZorbSenders senders;
    for (const Registration& registration : kovRegistrationsOf(IID_KovEventSender)) {
        KovPtr<KovEventSender> sender = senderOf(registration.reg);
        if (!sender) continue;
        // A plug-in that gives no name is listed under the prefix alone. The name and table are
        // read before the instance is moved into the list below.
        senders.listed.push_back({zevZorbSenderPrefix() + zevSenderOwnName(sender.get()),
                                  {},
                                  mmzParseEventTable(zevReadEventTable(sender.get(), false))});
        senders.instances.push_back(std::move(sender));
    }
    return senders;
}

const std::vector<EventSender>& zorbSendersOfRun() {
    if (!zorbSenders) zorbSenders = readZorbSenders();
    return zorbSenders->listed;
}

/// The event interface of the icon's asset, which its sprites' events come from and whose media may say
/// what they are; none when the asset cannot be had or sends none. An icon whose asset was never made is
/// not given new media for it, which the plug-in may ask the author for: its sprite type answers.
KovPtr<KovEventSender> assetSenderOf(IconId icon) {
    if (!spriteTableFind(icon) && !iconGetInfo(icon, sel::kSpriteAssetCreated)) {
        const AssetType* type = spriteTypeOf(icon);
        return type ? senderOf(type->registration.get()) : KovPtr<KovEventSender>();
    }
    SpriteAssetNode* node = nullptr;
    // `node` is looked at only after the call succeeded, since it stays null until then.
    if (spriteGetAsset(icon, SpriteNewMedia::Editing, &node) != KOV_OK || !node->asset()) return {};
    KovPtr<KovEventSender> sender;
    // What a refusal leaves in the answer is no reference.
    if (kovQuery(node->asset(), IID_KovEventSender, sender.out()) != KOV_OK) (void)sender.release();
    return readableSender(std::move(sender));
}

/// The Sprite icons of the file that name a sprite type, with the events their assets' sprites send.
std::vector<EventSender> spriteSenders(FileIndex file) {
    std::vector<EventSender> senders;
    for (const IconId icon : iconSubtree(topIcon(file))) {
        if (iconType(icon) != IconType::Sprite) continue;
        if (iconPropGetString(icon, PropertyTag::SpriteType).empty()) continue;
        // Held for this one icon only, unlike the plug-in senders' instances, which are kept. An
        // icon without a sender is still listed, with no events.
        const KovPtr<KovEventSender> sender = assetSenderOf(icon);
        senders.push_back(
            {zevIconSenderPrefix() + iconGetTitle(icon), icon,
             sender ? mmzParseEventTable(zevReadEventTable(sender.get(), true)) : std::vector<ZorbMethod>{}});
    }
    return senders;
}

}  // namespace

const std::string& zevZorbSenderPrefix() { return strLoadText(kZorbSenderText); }
const std::string& zevIconSenderPrefix() { return strLoadText(kIconSenderText); }

// The plug-in writes into a zeroed buffer whose size it is told. Whatever it wrote is dropped
// unless it reports success, and otherwise cut at the first NUL.
std::string zevReadEventTable(KovEventSender* sender, bool sprite) {
    std::string table(kTableSize, '\0');
    const KovResult read = kovCallPlugin([&] {
        return sprite ? sender->vtbl->SpriteEventTable(sender, table.data(), int32_t(table.size()))
                      : sender->vtbl->EventTable(sender, table.data(), int32_t(table.size()));
    });
    return read == KOV_OK ? untilNul(std::move(table)) : std::string();
}

std::string zevSenderOwnName(KovEventSender* sender) {
    std::string name(kNameSize, '\0');
    if (kovCallPlugin([&] { return sender->vtbl->Name(sender, name.data(), int32_t(name.size())); }) !=
        KOV_OK)
        return {};
    return untilNul(std::move(name));
}

std::vector<EventSender> zevSenders(FileIndex file) {
    std::vector<EventSender> senders = spriteSenders(file);
    const std::vector<EventSender>& zorbs = zorbSendersOfRun();
    // Copied, so the caller's list stays valid after `zevForgetSenders` empties the cache.
    senders.insert(senders.end(), zorbs.begin(), zorbs.end());
    return senders;
}

std::vector<EventSender> zevCourseSenders() { return zevSenders(kCourseFile); }

void zevForgetSenders() { zorbSenders.reset(); }

// The pointers lead into `sender.events`, so the sender must outlive the result and its events
// must not change meanwhile.
std::vector<const ZorbMethod*> zevOfferedEvents(const EventSender& sender) {
    std::vector<const ZorbMethod*> events;
    for (const ZorbMethod& event : sender.events)
        if (!event.hidden) events.push_back(&event);
    return events;
}

AwaitedEvents AwaitedEvents::of(IconId response) {
    AwaitedEvents awaited;
    awaited.named_ = TagList(TagListView(iconPropView(response, PropertyTag::EventNamedSenders)));
    awaited.sprites_ = TagList(TagListView(iconPropView(response, PropertyTag::EventSpriteSenders)));
    return awaited;
}

bool AwaitedEvents::storeIn(IconId response) const {
    const auto store = [&](PropertyTag tag, const TagList& list) {
        // An empty list removes the property instead of storing an empty one.
        return list.isEmpty() ? iconPropDelete(response, tag) : iconPropSet(response, tag, list.bytes());
    };
    // Taken before the first write, because it is what gets put back when the sprite list cannot
    // be stored after the named list was.
    const Bytes formerNamed = iconPropGet(response, PropertyTag::EventNamedSenders);
    if (failed(store(PropertyTag::EventNamedSenders, named_))) return false;
    if (!failed(store(PropertyTag::EventSpriteSenders, sprites_))) return true;
    (void)iconPropSet(response, PropertyTag::EventNamedSenders, formerNamed);
    return false;
}

TagList& AwaitedEvents::listOf(const EventSender& sender) { return sender.icon ? sprites_ : named_; }
const TagList& AwaitedEvents::listOf(const EventSender& sender) const {
    return sender.icon ? sprites_ : named_;
}

// Gives the tag of the sender's entry, or 0 for none, which is why `putEntry` numbers entries from
// 1. For a sprite only the icon number is compared, not its file, so the sender must come from the
// response's file.
uint16_t AwaitedEvents::entryOf(const EventSender& sender) const {
    for (const TagItem& entry : listOf(sender)) {
        const TagListView awaited(entry.data);
        if (sender.icon) {
            const ByteView number = awaited.find(kSenderTag);
            // An item that is missing or shorter than two bytes matches no icon; the size test
            // comes first so that the read stays within it.
            if (number.size() >= sizeof(uint16_t) && ByteReader(number).u16() == sender.icon.number())
                return entry.tag;
        } else if (mmzSameName(awaited.getString(kSenderTag), sender.name)) {
            return entry.tag;
        }
    }
    return 0;
}

std::vector<std::string> AwaitedEvents::eventsOf(const EventSender& sender) const {
    std::vector<std::string> events;
    const uint16_t tag = entryOf(sender);
    if (!tag) return events;
    const TagListView entry(listOf(sender).find(tag));
    for (const TagItem& item : entry)
        if (item.tag != kSenderTag) events.emplace_back(entry.getString(item.tag));
    return events;
}

bool AwaitedEvents::awaits(const EventSender& sender, std::string_view event) const {
    return std::ranges::any_of(eventsOf(sender),
                               [&](const std::string& awaited) { return mmzSameName(awaited, event); });
}

// Rebuilds the entry from nothing, so event tags run on from 2 without gaps: with "Tick" taken out
// of "Tick", "Alarm", "Alarm" moves from 3 to 2. Once one item does not fit, `whole` stays false
// and the sender's list is left as it was.
bool AwaitedEvents::putEntry(const EventSender& sender, const std::vector<std::string>& events) {
    TagList entry;
    bool whole = sender.icon ? entry.setItem(kSenderTag, ByteWriter().u16(sender.icon.number()).take())
                             : entry.setString(kSenderTag, sender.name);
    uint16_t next = kSenderTag;
    for (const std::string& event : events) whole = whole && entry.setString(++next, event);
    TagList& list = listOf(sender);
    uint16_t tag = entryOf(sender);
    if (!tag) {
        // A new entry goes one above the highest tag in use: after entries 1 and 4 it gets 5, and
        // in an empty list 1.
        for (const TagItem& item : list) tag = std::max(tag, item.tag);
        ++tag;
    }
    return whole && list.setItem(tag, entry.bytes());
}

bool AwaitedEvents::set(const EventSender& sender, std::string_view event, bool await) {
    if (event.empty()) {
        if (!await) {
            if (const uint16_t tag = entryOf(sender)) listOf(sender).deleteItem(tag);
        }
        return true;
    }
    std::vector<std::string> events = eventsOf(sender);
    const auto found =
        std::ranges::find_if(events, [&](const std::string& awaited) { return mmzSameName(awaited, event); });
    // Nothing to do when the event is already as wanted. This also ensures that `erase` below gets
    // a found element, never the end.
    if (await == (found != events.end())) return true;
    if (await)
        events.emplace_back(event);
    else
        events.erase(found);
    // Taking away the last event leaves an entry with the sender alone, so `hasSender` still
    // holds; only an empty name removes the entry.
    return putEntry(sender, events);
}

bool AwaitedEvents::awaitsAll(const EventSender& sender) const {
    // `all_of` is true for an empty list, so without `hasSender` a sender that offers no events
    // would count as awaited even with no entry.
    return hasSender(sender) && std::ranges::all_of(zevOfferedEvents(sender), [&](const ZorbMethod* event) {
               return awaits(sender, event->name);
           });
}

bool AwaitedEvents::setAll(const EventSender& sender, bool await) {
    if (!await) return set(sender, {}, false);
    // Starts from what is already awaited, so names that the sender does not offer, such as hidden
    // events, are kept. With no events at all, an entry is still written, which is what
    // `awaitsAll` looks for.
    std::vector<std::string> events = eventsOf(sender);
    for (const ZorbMethod* event : zevOfferedEvents(sender)) {
        if (!awaits(sender, event->name)) events.push_back(event->name);
    }
    return putEntry(sender, events);
}

bool zevResponseAwaits(IconId response, std::string_view senderName, uint16_t icon, std::string_view event) {
    const AwaitedEvents awaited = AwaitedEvents::of(response);
    // A sender without an icon is looked up among the named ones, one with an icon among the
    // sprites. An event that carries both is awaited if either entry lists it.
    if (!senderName.empty() && awaited.awaits({.name = std::string(senderName)}, event)) return true;
    return icon && awaited.awaits({.icon = response.withNumber(icon)}, event);
}

}  // namespace loom
