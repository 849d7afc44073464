#pragma once

// A file group is a record that holds a tag list. It comes into being with its first item and is
// deleted with its last. Reading never fails: a missing or unreadable record has no items. A write that
// fails changes nothing. The null id and tag 0 name nothing, and writing to them does nothing.

#include <functional>
#include <optional>
#include <string>

#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"
#include "storage/container/record_type.h"

namespace loom {

/// False for a record that cannot be read, or whose items do not end within it; those after the damage read
/// as absent. A missing record is sound.
bool fgIsSound(RecordId group);

/// 0 when the item is absent.
size_t fgItemLength(RecordId group, uint16_t tag);

/// A copy of the item; empty when it is absent.
Bytes fg_get_item(RecordId group, uint16_t tag);

/// Copies the item when it fits, fills the rest of the buffer with zeros and returns the bytes copied.
size_t fg_get_block(RecordId group, uint16_t tag, ByteSpan buffer);

std::string fg_get_str(RecordId group, uint16_t tag);

/// Adds or replaces an item; empty data deletes it. `type` is that of a new record. `OutOfMemory` when
/// the list has no room for it.
Error fg_put_item(RecordId group, RecordType type, uint16_t tag, ByteView data);

/// Stores the text and a NUL; an empty text deletes the item.
Error fg_put_str(RecordId group, RecordType type, uint16_t tag, std::string_view text);

/// Writes over the start of an item. `InvalidArgument` when it is absent or shorter than `data`.
Error fg_replace_item(RecordId group, uint16_t tag, ByteView data);

Error fg_delete_item(RecordId group, uint16_t tag);

/// Whether both coordinates fit a stored point.
bool fitsShort(Point point);

/// Points and rectangles of 16-bit values. Putting one that does not fit gives `InvalidArgument` and
/// changes nothing; a rectangle item of another length reads as none.
Error fgPutPoint(RecordId group, RecordType type, uint16_t tag, Point point);
Error fgPutRect(RecordId group, RecordType type, uint16_t tag, const Rect& rect);
std::optional<Rect> fgGetRect(RecordId group, uint16_t tag);

/// Visits the items that the group has now, in order, until `visit` returns false, and returns the tag
/// at which it stopped, or 0. The visitor may use the group as it likes.
uint16_t fg_for_each(RecordId group, const std::function<bool(uint16_t tag, ByteView data)>& visit);

/// Lets `edit` change every item in place, and stores the group when any changed. The visitor must not
/// write to the group by other means.
Error fgEditEach(RecordId group, const std::function<void(uint16_t tag, ByteSpan data)>& edit);

}  // namespace loom
