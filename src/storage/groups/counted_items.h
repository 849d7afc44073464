#pragma once

// Data that many icons share, such as custom cursors, is stored once: as an item of a tag list or a
// file group whose tag is its id and whose data are a 16-bit use count and the payload.

#include "core/containers/tag_list.h"
#include "storage/groups/file_group.h"

namespace loom {

inline constexpr uint16_t kMaxCountedItemId = 2047;

struct CountedItem {
    uint16_t id = 0;
    int16_t useCount = 0;
    ByteView payload;
};

/// Returns false to stop the walk, which then gives the id that it reached.
using CountedItemVisitor = std::function<bool(const CountedItem&)>;

// ---- In a list in memory

/// Empty when there is no such item.
ByteView countedItemData(TagListView list, uint16_t id);
/// The first item with exactly this payload, or 0.
uint16_t countedItemFindEqual(TagListView list, ByteView payload);
/// Under the lowest free id, also when an equal item is there; 0 when there is no id or no room.
uint16_t countedItemAdd(TagList& list, ByteView payload, int16_t useCount);
uint16_t countedItemForEach(TagListView list, const CountedItemVisitor& visit);

// ---- In a file group

size_t fgCountedItemSize(RecordId group, uint16_t id);
Bytes fgCountedItemData(RecordId group, uint16_t id);
uint16_t fgCountedItemFindEqual(RecordId group, ByteView payload);
uint16_t fgCountedItemAdd(RecordId group, RecordType type, ByteView payload, int16_t useCount);
uint16_t fgCountedItemForEach(RecordId group, const CountedItemVisitor& visit);

/// Writes over the start of the payload. `InvalidArgument` when it is absent or shorter.
Error fgCountedItemWrite(RecordId group, uint16_t id, ByteView payload);
/// Gives the item a payload of any length and keeps its count. A failure keeps the old one.
Error fgCountedItemReplace(RecordId group, RecordType type, uint16_t id, ByteView payload);

/// 0 when there is no such item.
int fgCountedItemRefCount(RecordId group, uint16_t id);
/// An item whose count falls below 1 is deleted. False when it is absent or cannot be stored.
bool fgCountedItemAddRef(RecordId group, uint16_t id, int delta);

}  // namespace loom
