/*
 * Reads and writes the tagged items that the icon's block keeps for each icon. Reads go through
 * `listOf`, which gives an empty list for an invalid icon, so they need no check of their own.
 * Changes to single items end in `iconPropSet` and whole lists in `iconPropListStore`; both
 * compare with the stored bytes first and ask for an editable list only when something differs.
 * The typed functions convert between values and item bytes on top of these, and the media
 * functions first resolve a library link to the icon that holds the items.
 */
#include "storage/icons/icon_properties.h"

#include <algorithm>

#include "storage/groups/file_group.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/slots/slot_state.h"

namespace loom {
namespace {

constexpr size_t kPointSize = 4;
constexpr size_t kRectSize = 8;
constexpr size_t kLongSize = 4;
constexpr size_t kObjectRefSize = 4;

const TagList& listOf(IconId icon) {
    static const TagList kEmpty;
    return iconIsValid(icon) ? blockOfIcon(icon)->properties(icon.number()) : kEmpty;
}

Result<TagList*> editListOf(IconId icon) {
    if (!iconIsValid(icon)) return Error::InvalidHandle;
    return blockOfIcon(icon)->editProperties(icon.number());
}

// The length must match exactly. An absent item has length 0 and so fails the same test as a
// damaged one.
std::optional<ByteReader> readItemOfSize(IconId icon, PropertyTag tag, size_t size) {
    const ByteView item = iconPropView(icon, tag);
    return item.size() == size ? std::optional(ByteReader(item)) : std::nullopt;
}

}  // namespace

ByteView iconPropView(IconId icon, PropertyTag tag) { return listOf(icon).find(tag); }

Error iconPropSet(IconId icon, PropertyTag tag, ByteView data) {
    // An equal value succeeds without an edit. Deleting an absent item ends here too, as empty
    // equals empty, even for an invalid icon.
    if (std::ranges::equal(iconPropView(icon, tag), data)) return Error::None;
    // `data` may point into the list that is about to change, so its bytes are copied before the
    // list is opened for editing.
    const Bytes item = copyOf(data);
    const Result<TagList*> list = editListOf(icon);
    if (!list) return list.error();
    return (*list)->setItem(tag, item) ? Error::None : Error::OutOfMemory;
}

Error iconPropDelete(IconId icon, PropertyTag tag) { return iconPropSet(icon, tag, {}); }

Error iconPropEdit(IconId icon, PropertyTag tag, const std::function<void(Bytes&)>& edit) {
    Bytes item = iconPropGet(icon, tag);
    // The edit works on a copy, so the stored item stays as it was if the store fails.
    edit(item);
    return iconPropSet(icon, tag, item);
}

std::vector<PropertyTag> iconPropTags(IconId icon) {
    std::vector<PropertyTag> tags;
    for (const TagItem& item : listOf(icon)) tags.push_back(PropertyTag(item.tag));
    return tags;
}

ByteView iconPropList(IconId icon) { return listOf(icon).bytes(); }

Error iconPropListStore(IconId icon, ByteView list) {
    TagList items{TagListView(list)};
    if (items == listOf(icon)) return Error::None;
    const Result<TagList*> stored = editListOf(icon);
    if (stored) **stored = std::move(items);
    return stored.error();
}

Error iconPropListCopyTo(IconId from, IconId to) {
    // Storing the empty list of an invalid source would wipe the properties of `to`, so this is an
    // error instead.
    if (!iconIsValid(from)) return Error::InvalidHandle;
    // An unreadable list only looks empty.
    if (const Error error = blockOfIcon(from)->loadProperties(); failed(error)) return error;
    return iconPropListStore(to, iconPropList(from));
}

std::string iconPropGetString(IconId icon, PropertyTag tag) {
    return std::string(textBeforeNul(iconPropView(icon, tag)));
}

Error iconPropSetString(IconId icon, PropertyTag tag, std::string_view text) {
    return text.empty() ? iconPropDelete(icon, tag) : iconPropSet(icon, tag, ByteWriter().text(text).view());
}

std::optional<Point> iconPropGetPoint(IconId icon, PropertyTag tag) {
    auto in = readItemOfSize(icon, tag, kPointSize);
    return in ? std::optional(in->point16()) : std::nullopt;
}

Error iconPropSetPoint(IconId icon, PropertyTag tag, Point point) {
    // Checked before writing, since a coordinate such as 40000 would not survive the cut to a
    // signed 16-bit number.
    if (!fitsShort(point)) return Error::InvalidArgument;
    return iconPropSet(icon, tag, ByteWriter().point16(point).view());
}

std::optional<Size> iconPropGetSize(IconId icon, PropertyTag tag) {
    const auto pair = iconPropGetPoint(icon, tag);
    return pair ? std::optional(Size{pair->x, pair->y}) : std::nullopt;
}

Error iconPropSetSize(IconId icon, PropertyTag tag, Size size) {
    // A size is stored as a point with the width as x and the height as y, so it has the same
    // range check.
    return iconPropSetPoint(icon, tag, {size.width, size.height});
}

std::optional<Rect> iconPropGetRect(IconId icon, PropertyTag tag) {
    auto in = readItemOfSize(icon, tag, kRectSize);
    return in ? std::optional(in->rect16()) : std::nullopt;
}

Error iconPropSetRect(IconId icon, PropertyTag tag, const Rect& rect) {
    if (!fitsShort(rect.topLeft()) || !fitsShort(rect.bottomRight())) return Error::InvalidArgument;
    return iconPropSet(icon, tag, ByteWriter().rect16(rect).view());
}

int32_t iconPropGetLong(IconId icon, PropertyTag tag, int32_t whenAbsent) {
    auto in = readItemOfSize(icon, tag, kLongSize);
    return in ? in->i32() : whenAbsent;
}

Error iconPropSetLong(IconId icon, PropertyTag tag, int32_t value) {
    // Zero is stored as a real item of four bytes, so `iconPropHas` still finds it; only a delete
    // makes the item absent.
    return iconPropSet(icon, tag, ByteWriter().i32(value).view());
}

std::vector<IconObjectRef> iconPropGetObjects(IconId icon, PropertyTag tag) {
    std::vector<IconObjectRef> objects;
    // Reads whole pairs only: an item of 10 bytes gives two objects and the last 2 bytes are
    // ignored.
    for (ByteReader in(iconPropView(icon, tag)); in.remaining() >= kObjectRefSize;) {
        // The braces guarantee evaluation from left to right, so the icon number is read before
        // the object number.
        objects.push_back({icon.withNumber(in.u16()), in.i16()});
    }
    return objects;
}

Error iconPropSetObjects(IconId icon, PropertyTag tag, const std::vector<IconObjectRef>& objects) {
    ByteWriter out;
    // Only the number of each icon is kept. Reading puts it in the file of the icon that holds the
    // list, so objects of another file cannot be stored. An empty vector deletes the item.
    for (const IconObjectRef& object : objects) out.u16(object.icon.number()).i16(object.object);
    return iconPropSet(icon, tag, out.view());
}

Error iconSetMediaLinked(IconId icon, bool on) {
    const IconId owner = libResolveIcon(icon);
    if (!owner) return Error::None;
    // `iconHasMediaLink` tests for presence, not value, so switching off has to delete the item
    // rather than store 0.
    return on ? iconPropSetLong(owner, PropertyTag::MediaLinked, 1)
              : iconPropDelete(owner, PropertyTag::MediaLinked);
}

bool iconHasMediaLink(IconId icon) { return iconPropHas(libResolveIcon(icon), PropertyTag::MediaLinked); }

std::vector<PropertyTag> iconMediaLinkTags(IconId owner) {
    std::vector<PropertyTag> tags = iconPropTags(owner);
    std::erase_if(tags, std::not_fn(isMediaFileTag));
    // Tags come in stored order; sorting makes the first one the lowest, which the Movie and Sound
    // case relies on.
    std::ranges::sort(tags);
    switch (iconType(owner)) {
    case IconType::Display:
    case IconType::Interaction: return tags;
    case IconType::Movie:
    case IconType::Sound: return {tags.begin(), tags.begin() + (tags.empty() ? 0 : 1)};
    default: return {};
    }
}

std::optional<PropertyTag> iconFreeMediaTag(IconId icon) {
    const IconId owner = libResolveIcon(icon);
    // Gaps are filled first: if the first and third media tags are held, the second is returned.
    // There is no result once the whole range is taken.
    for (PropertyTag tag = PropertyTag::MediaFile; isMediaFileTag(tag); tag = tag + 1) {
        if (!iconPropHas(owner, tag)) return tag;
    }
    return std::nullopt;
}

}  // namespace loom
