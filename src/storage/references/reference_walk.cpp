/*
 * Finds the references that an icon holds in its settings, response, expressions, dependency lists
 * and display text, and offers each to a visitor that may change it or stop the walk.
 * `ReferenceWalk::run` takes these steps in order; each reads a copy of the stored data, passes
 * its references through `offer`, and writes back what changed. The same walk thus serves for
 * collecting and for renumbering. A walk that completes also refreshes the icon's flags, and a
 * clear `kMayHoldReferences` lets the next walk skip the content.
 */
#include "storage/references/reference_walk.h"

#include <algorithm>

#include "core/containers/tag_list.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/records.h"

namespace loom {
namespace {

// Byte offsets of the 16-bit icon number within the `MovedObject` and `VideoDisplay` properties.
constexpr size_t kMovedIconOffset = 0;
constexpr size_t kVideoIconOffset = 2;
/// The item of an Event response's sender that holds the id of its icon.
constexpr uint16_t kSenderIconItem = 1;

// A dependency list: a head, then entries of an i16 event kind, an i32 argument and an i32 qualifier.
constexpr size_t kDependencyHeadSize = 12;
constexpr size_t kDependencyEntrySize = 10;
constexpr size_t kDependencyArgumentOffset = 2;
constexpr size_t kDependencyQualifierOffset = 6;

/// The event kinds of the entries that name something a walk follows: those numbers of `RuntimeEvent`,
/// which lies above this folder.
enum class DependencyKind : int16_t {
    VariableChanged = 1,
    MatchedEver = 2,
    Motion = 4,
    Display = 5,
    EntryText = 13,
    IconEntered = 16,
    FunctionChanged = 17,
    MediaPosition = 21,
    MediaPlaying = 22,
    MediaRate = 24,
    MediaLength = 25,
};
/// The kinds whose argument is an icon.
constexpr DependencyKind kIconDependencies[] = {
    DependencyKind::MatchedEver,  DependencyKind::Motion,      DependencyKind::Display,
    DependencyKind::EntryText,    DependencyKind::IconEntered, DependencyKind::MediaPosition,
    DependencyKind::MediaPlaying, DependencyKind::MediaRate,   DependencyKind::MediaLength};

struct TagRange {
    PropertyTag first;
    PropertyTag last;
    ReferenceOrigin expression;
    ReferenceOrigin dependencies;
};

/// The first that holds a tag counts.
constexpr TagRange kTagRanges[] = {
    {PropertyTag::FirstAssetExpression, PropertyTag::LastAssetExpression, ReferenceOrigin::AssetExpression,
     ReferenceOrigin::AssetDependencies},
    {PropertyTag::MediaFile, PropertyTag::LastMediaFile, ReferenceOrigin::MediaExpression,
     ReferenceOrigin::MediaDependencies},
    {PropertyTag::FirstObjectExpression, PropertyTag::LastObjectExpression, ReferenceOrigin::ObjectExpression,
     ReferenceOrigin::ObjectDependencies},
    {PropertyTag::FirstExpression, PropertyTag::LastExpression, ReferenceOrigin::Expression,
     ReferenceOrigin::Dependencies},
};

// The tag must lie in one of the ranges, as the search result is dereferenced without a test.
// Callers pass tags that `isExpressionTag` accepted, or the expression tag that belongs to a
// dependency list.
const TagRange& rangeOf(PropertyTag expression) {
    return *std::ranges::find_if(
        kTagRanges, [=](const TagRange& range) { return tagIsBetween(expression, range.first, range.last); });
}

/// Each step answers whether the walk goes on.
class ReferenceWalk {
public:
    ReferenceWalk(IconId icon, const ReferenceVisitor& visit) : icon_(icon), visit_(visit) {}

    // A walk that stops or fails leaves both flags alone, because it has not seen everything. With
    // the flag clear, no content is read and the flags are written as false.
    bool run() {
        if (iconGetInfo(icon_, sel::kMayHoldReferences)) {
            if (!walkSettings() || !walkResponse() || !walkCode() || !walkDisplayText()) return false;
        }
        iconSetInfo(icon_, sel::kMayHoldReferences, holdsReferences_);
        if (showsText()) iconSetInfo(icon_, sel::kTextHoldsReferences, textNamesIcons_);
        return true;
    }

private:
    bool showsText() const {
        return iconType(icon_) == IconType::Display || iconType(icon_) == IconType::Interaction;
    }

    // The visitor gets a copy, and its change is taken over only if it lets the walk go on. Empty
    // references are not offered. One that the visitor empties no longer counts for the flags.
    bool offer(IconReference& reference, ReferenceOrigin origin) {
        if (reference.isEmpty()) return true;
        ReferenceEntry entry{reference, icon_.number(), 1, origin};
        const bool goOn = visit_(entry);
        if (goOn) reference = entry.reference;
        if (!reference.isEmpty()) {
            holdsReferences_ = true;
            textNamesIcons_ |= origin == ReferenceOrigin::DisplayText && reference.namesIcon();
        }
        return goOn;
    }

    // Takes back just the number, so the reference stays in the icon's file. It comes back as 0
    // when the visitor emptied the reference.
    bool offerIcon(uint16_t& number, ReferenceOrigin origin) {
        IconReference reference = IconReference::toIcon({icon_.file(), number});
        const bool goOn = offer(reference, origin);
        number = reference.id.number();
        return goOn;
    }

    // One use can give two references: the variable, and the icon that qualifies it. Variable 7
    // qualified by icon 5 is offered as that variable, then as a named icon 5. A function has no
    // qualifier, so its second offer is empty and is skipped.
    bool offerUse(ExpressionUse& use, ReferenceOrigin origin) {
        const IconId qualifier(icon_.file(), use.isFunction ? 0 : use.qualifier);
        IconReference used =
            use.isFunction ? IconReference::toFunction(icon_.file(), use.number)
                           : IconReference::toVariable(icon_.file(), VariableId(use.number), use.qualifier);
        if (!offer(used, origin)) return false;
        use.number = used.subId;

        // Both offers start from the stored qualifier, so a visitor that renumbers icons maps it only once.
        IconReference named = IconReference::toNamedIcon(qualifier);
        const bool goOn = offer(named, origin);
        // A change to the named icon wins; otherwise the qualifier from the variable's offer
        // counts, so a visitor that handles either kind gets its change stored.
        if (!use.isFunction) use.qualifier = (named.id != qualifier ? named : used).id.number();
        return goOn;
    }

    /// Runs a step on a copy of a property, and stores what it changed even when it stopped.
    template <class Step>
    bool walkProperty(PropertyTag tag, Step step) {
        // A missing or empty property holds no references and lets the walk go on. The copy is
        // compared with the original at the end, so a visitor that changes nothing causes no
        // write. False can mean a stop or a failed write.
        const Bytes stored = iconPropGet(icon_, tag);
        if (stored.empty()) return true;
        Bytes item = stored;
        const bool goOn = step(item);
        return (item == stored || !failed(iconPropSet(icon_, tag, item))) && goOn;
    }

    bool walkIconField(PropertyTag tag, size_t offset) {
        return walkProperty(tag, [&](Bytes& item) {
            uint16_t number = readAt(item, offset).u16();
            const bool goOn = offerIcon(number, ReferenceOrigin::Setting);
            writeAt(item, offset).u16(number);
            return goOn;
        });
    }

    bool walkObjects(PropertyTag tag, ReferenceOrigin origin) {
        const std::vector<IconObjectRef> stored = iconPropGetObjects(icon_, tag);
        std::vector<IconObjectRef> kept;
        bool goOn = true;
        for (const IconObjectRef& object : stored) {
            uint16_t number = object.icon.number();
            // Once the visitor stops, the remaining objects are no longer offered but are still
            // copied, so the list does not lose its tail.
            goOn = goOn && offerIcon(number, origin);
            // Drops an object whose icon the visitor emptied, and keeps one that had no icon to
            // begin with. With icons 4, 0 and 9, emptying 4 leaves 0 and 9.
            if (number != 0 || !object.icon) kept.push_back({icon_.withNumber(number), object.object});
        }
        return (kept == stored || !failed(iconPropSetObjects(icon_, tag, kept))) && goOn;
    }

    IconTextHost::Visitor textVisitor(ReferenceOrigin origin) {
        return [this, origin](IconReference& reference) { return offer(reference, origin); };
    }

    bool walkEntryField() {
        return walkProperty(PropertyTag::EntryFieldText, [&](Bytes& text) {
            // Without a host the text cannot be searched, so the walk fails instead of passing for
            // complete. The same holds for expressions and pictures.
            if (!iconHosts().text) return false;
            return iconHosts().text->forEachTextReference(icon_, text, textVisitor(ReferenceOrigin::Setting));
        });
    }

    bool walkDestination() {
        if (iconGetInfo(icon_, sel::kNavKind) != NavKind::Specific) return true;
        const uint16_t stored = iconGetInfo(icon_, sel::kNavDestination);
        uint16_t number = stored;
        const bool goOn = offerIcon(number, ReferenceOrigin::NavigateDestination);
        // This number lies in the icon's info and not in a property, so it is stored here, also
        // after a stop.
        if (number != stored) iconSetInfo(icon_, sel::kNavDestination, number);
        return goOn;
    }

    bool walkSettings() {
        switch (iconType(icon_)) {
        case IconType::Motion: return walkIconField(PropertyTag::MovedObject, kMovedIconOffset);
        case IconType::Erase: return walkObjects(PropertyTag::EraseList, ReferenceOrigin::Setting);
        case IconType::Interaction: return walkEntryField();
        case IconType::Video: return walkIconField(PropertyTag::VideoDisplay, kVideoIconOffset);
        case IconType::Navigate: return walkDestination();
        default: return true;
        }
    }

    /// A visitor cannot stop this step: it only leaves that sender as it is.
    bool walkSenders() {
        bool emptied = false;
        const bool stored = walkProperty(PropertyTag::EventSpriteSenders, [&](Bytes& item) {
            // Edits go to a second list, because the loop reads views into `item`; `item` is
            // replaced after the loop.
            TagList senders{TagListView(item)};
            for (const TagItem& entry : TagListView(item)) {
                TagList sender{TagListView(entry.data)};
                const uint16_t former = ByteReader(sender.find(kSenderIconItem)).u16();
                uint16_t number = former;
                offerIcon(number, ReferenceOrigin::EventSender);
                if (number == former) continue;
                emptied |= number == 0;
                // The sender stores a whole 32-bit icon id, so the new number is combined with the
                // file of this icon.
                sender.setItem(kSenderIconItem, ByteWriter().u32(icon_.withNumber(number).bits()).view());
                senders.setItem(entry.tag, sender.bytes());
            }
            if (senders != TagList(TagListView(item))) item = copyOf(senders.bytes());
            return true;
        });
        // Has to wait for `walkProperty` to store the list, because `iconDropEmptySenders` reads
        // the stored property again.
        if (stored && emptied) iconDropEmptySenders(icon_);
        return stored;
    }

    bool walkResponse() {
        switch (iconIsResponse(icon_) ? iconAttachKind(icon_) : AttachKind::None) {
        case AttachKind::TargetArea:
            return walkObjects(PropertyTag::TargetObjects, ReferenceOrigin::TargetObject);
        case AttachKind::HotObject: return walkObjects(PropertyTag::HotObjects, ReferenceOrigin::HotObject);
        case AttachKind::Event: return walkSenders();
        default: return true;
        }
    }

    bool walkExpression(PropertyTag tag) {
        return walkProperty(tag, [&](Bytes& code) {
            if (!iconHosts().code) return false;
            return iconHosts().code->forEachUse(
                code, [&](ExpressionUse& use) { return offerUse(use, rangeOf(tag).expression); });
        });
    }

    // `entry` is a window into the list being walked, so writes here change that list directly.
    // Kinds that name neither an icon, a variable nor a function are left alone.
    bool walkDependency(ByteSpan entry, ReferenceOrigin origin) {
        const auto kind = DependencyKind(ByteReader(entry).i16());
        const ExpressionUse stored{kind == DependencyKind::FunctionChanged,
                                   readAt(entry, kDependencyArgumentOffset).u16(),
                                   readAt(entry, kDependencyQualifierOffset).u16()};
        ExpressionUse use = stored;
        const bool namesIcon = std::ranges::count(kIconDependencies, kind) > 0;
        const bool namesUse =
            kind == DependencyKind::VariableChanged || kind == DependencyKind::FunctionChanged;
        if (!namesIcon && !namesUse) return true;

        const bool goOn = namesIcon ? offerIcon(use.number, origin) : offerUse(use, origin);
        if (use.number != stored.number) {
            // All four bytes of the argument are rewritten: a full icon id for the icon kinds, the
            // plain number for a variable or function.
            writeAt(entry, kDependencyArgumentOffset)
                .u32(namesIcon ? icon_.withNumber(use.number).bits() : use.number);
        }
        if (use.qualifier != stored.qualifier) {
            writeAt(entry, kDependencyQualifierOffset).u32(icon_.withNumber(use.qualifier).bits());
        }
        return goOn;
    }

    bool walkDependencyList(PropertyTag tag) {
        return walkProperty(tag, [&](Bytes& list) {
            const ReferenceOrigin origin = rangeOf(expressionTagOf(tag)).dependencies;
            // An incomplete entry at the end is ignored. In a list of 35 bytes the entries at 12
            // and 22 are walked; one at 32 would end at 42.
            for (size_t at = kDependencyHeadSize; at + kDependencyEntrySize <= list.size();
                 at += kDependencyEntrySize) {
                if (!walkDependency(ByteSpan(list).subspan(at, kDependencyEntrySize), origin)) return false;
            }
            return true;
        });
    }

    bool walkCode() {
        // The tags are gathered before the steps run, since those may store properties.
        // Expressions and dependency lists are both offered, so a variable that stands once in
        // each is offered twice.
        const std::vector<PropertyTag> tags = iconPropTags(icon_);
        return std::ranges::all_of(tags,
                                   [&](auto tag) { return !isExpressionTag(tag) || walkExpression(tag); }) &&
               std::ranges::all_of(
                   tags, [&](auto tag) { return !isDependencyTag(tag) || walkDependencyList(tag); });
    }

    bool walkDisplayText() {
        if (!showsText() || iconLinkIndex(icon_) != 0) return true;
        const RecordId record = iconContentRecord(icon_);
        const Result<Bytes> stored = rmCopyRecord(record);
        // An empty or unreadable record counts as text without references; of the load errors,
        // only a lack of memory fails the walk.
        if (!stored || stored->empty()) return stored.error() != Error::OutOfMemory;
        if (!iconHosts().text) return false;

        Bytes picture = *stored;
        const bool goOn = iconHosts().text->forEachPictureReference(
            icon_, picture, textVisitor(ReferenceOrigin::DisplayText));
        // The type given here matters only if the record's type is `Unknown`, as `rmPutRecord`
        // otherwise keeps the existing one.
        return (picture == *stored || !failed(rmPutRecord(record, RecordType::Picture, picture))) && goOn;
    }

    IconId icon_;
    // Held by reference, so the visitor must outlive the walk; `iconForEachReference` creates and
    // runs the walk within one expression.
    const ReferenceVisitor& visit_;
    bool holdsReferences_ = false;
    bool textNamesIcons_ = false;
};

}  // namespace

bool iconForEachReference(IconId icon, const ReferenceVisitor& visit) {
    return ReferenceWalk(icon, visit).run();
}

// Every entry has this icon as holder, so equal references merge into one with a count. References
// to the same icon directly and by name stay separate, because their kinds differ. `nullopt` means
// that the walk did not complete, unlike an empty list.
std::optional<ReferenceList> iconCollectReferences(IconId icon) {
    ReferenceList list;
    const bool complete = iconForEachReference(icon, [&list](ReferenceEntry& entry) {
        refListAddCounted(entry, list);
        return true;
    });
    return complete ? std::optional(std::move(list)) : std::nullopt;
}

int iconDropEmptySenders(IconId response) {
    const TagListView stored(iconPropView(response, PropertyTag::EventSpriteSenders));
    TagList kept(stored);
    int dropped = 0;
    for (const TagItem& entry : stored) {
        const ByteView sender = TagListView(entry.data).find(kSenderIconItem);
        // Only a sender whose icon number is 0 goes; one without the icon item stays.
        if (sender.empty() || ByteReader(sender).u16() != 0) continue;
        kept.deleteItem(entry.tag);
        ++dropped;
    }
    if (dropped == 0) return 0;
    const ByteView item = kept.isEmpty() ? ByteView() : kept.bytes();
    // A failed write also gives 0, as the stored senders were then not replaced.
    return failed(iconPropSet(response, PropertyTag::EventSpriteSenders, item)) ? 0 : dropped;
}

}  // namespace loom
