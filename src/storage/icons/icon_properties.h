#pragma once

// The tagged properties of an icon. An item is never empty: an absent one reads as no bytes, and storing no
// bytes deletes it. A setter that fails changes nothing; it gives OutOfMemory when the icon's list would
// outgrow 64 KB. None of them announces the change; see `iconChanged`.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"
#include "storage/icons/property_tags.h"

namespace loom {

/// The item where it lies. The view lasts until a property of this icon changes, so take a
/// copy with `iconPropGet` before running a script or anything else that may edit the icon.
ByteView iconPropView(IconId icon, PropertyTag tag);
inline Bytes iconPropGet(IconId icon, PropertyTag tag) { return copyOf(iconPropView(icon, tag)); }
inline bool iconPropHas(IconId icon, PropertyTag tag) { return !iconPropView(icon, tag).empty(); }

/// `data` may be a view of any property, also of this icon.
Error iconPropSet(IconId icon, PropertyTag tag, ByteView data);
Error iconPropDelete(IconId icon, PropertyTag tag);

/// Lets `edit` change a copy of an item, which is empty when the item is absent, and stores what it leaves.
Error iconPropEdit(IconId icon, PropertyTag tag, const std::function<void(Bytes&)>& edit);

/// The tags that the icon holds, in stored order.
std::vector<PropertyTag> iconPropTags(IconId icon);

// ---- Whole lists, in the stored form of a tag list

/// Lasts as an `iconPropView` does.
ByteView iconPropList(IconId icon);
inline Bytes iconPropListCopy(IconId icon) { return copyOf(iconPropList(icon)); }
/// No bytes stand for the empty list.
Error iconPropListStore(IconId icon, ByteView list);
Error iconPropListCopyTo(IconId from, IconId to);

// ---- Typed items. An item of another length reads as absent.

std::string iconPropGetString(IconId icon, PropertyTag tag);
/// An empty text deletes the item.
Error iconPropSetString(IconId icon, PropertyTag tag, std::string_view text);

/// The setters give InvalidArgument for a value that does not fit 16 bits.
std::optional<Point> iconPropGetPoint(IconId icon, PropertyTag tag);
Error iconPropSetPoint(IconId icon, PropertyTag tag, Point point);
std::optional<Size> iconPropGetSize(IconId icon, PropertyTag tag);
Error iconPropSetSize(IconId icon, PropertyTag tag, Size size);
std::optional<Rect> iconPropGetRect(IconId icon, PropertyTag tag);
Error iconPropSetRect(IconId icon, PropertyTag tag, const Rect& rect);

int32_t iconPropGetLong(IconId icon, PropertyTag tag, int32_t whenAbsent = 0);
Error iconPropSetLong(IconId icon, PropertyTag tag, int32_t value);

/// One of the displayed objects of an icon in the same file; stored as two 16-bit numbers.
struct IconObjectRef {
    IconId icon;
    int16_t object = 0;

    friend bool operator==(IconObjectRef, IconObjectRef) = default;
};

/// For `EraseList`, `HotObjects` and `TargetObjects`.
std::vector<IconObjectRef> iconPropGetObjects(IconId icon, PropertyTag tag);
Error iconPropSetObjects(IconId icon, PropertyTag tag, const std::vector<IconObjectRef>& objects);

// ---- Media files. These act on the library icon when the icon is linked to one.

Error iconSetMediaLinked(IconId icon, bool on);
bool iconHasMediaLink(IconId icon);
/// The media-file tags that name the icon's linked media, in order: all of them for a display, the first for
/// a Movie or Sound icon, none for other icons. `owner` is the icon that holds them, not a library link.
std::vector<PropertyTag> iconMediaLinkTags(IconId owner);
/// The lowest media-file tag that the icon does not hold.
std::optional<PropertyTag> iconFreeMediaTag(IconId icon);

}  // namespace loom
