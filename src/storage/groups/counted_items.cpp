/*
 * Keeps payloads in a tagged list, each behind a 16-bit count of its uses. One set of functions
 * works on a list in memory; the `fg` set works on a group record, and for searching and visiting
 * it loads the list and calls the first set.
 */
#include "storage/groups/counted_items.h"

#include <bitset>

#include "platform/base/arithmetic.h"
#include "storage/records/records.h"

namespace loom {
namespace {

CountedItem parseItem(uint16_t id, ByteView data) {
    ByteReader in(data);
    return {id, in.i16(), in.rest()};
}

// The counterpart of `parseItem`: a payload of 5 bytes is stored as 7.
Bytes storedItem(int16_t useCount, ByteView payload) {
    return ByteWriter().i16(useCount).bytes(payload).take();
}

uint16_t lowestFreeId(TagListView list) {
    std::bitset<kMaxCountedItemId + 1> used;
    for (const TagItem& item : list) {
        // Larger tags lie outside the bitset and cannot clash with an id given out here.
        if (item.tag <= kMaxCountedItemId) used.set(item.tag);
    }
    // Gaps are filled first: with 1, 2 and 4 taken the answer is 3. 0 means that none is free.
    for (uint16_t id = 1; id <= kMaxCountedItemId; ++id) {
        if (!used[id]) return id;
    }
    return 0;
}

TagList itemsOf(RecordId group) {
    const Result<RecordLock> record = rmGetRecord(group);
    // A group that cannot be read counts as an empty list.
    return record ? TagList(TagListView(record->bytes())) : TagList();
}

}  // namespace

ByteView countedItemData(TagListView list, uint16_t id) { return parseItem(id, list.find(id)).payload; }

uint16_t countedItemFindEqual(TagListView list, ByteView payload) {
    // The visitor goes on while the payloads differ, so the id that stops the walk is the first
    // equal item, and 0 means no match.
    return countedItemForEach(
        list, [&](const CountedItem& item) { return asText(item.payload) != asText(payload); });
}

uint16_t countedItemAdd(TagList& list, ByteView payload, int16_t useCount) {
    const uint16_t id = lowestFreeId(list);
    return list.setItem(id, storedItem(useCount, payload)) ? id : 0;
}

uint16_t countedItemForEach(TagListView list, const CountedItemVisitor& visit) {
    for (const TagItem& item : list) {
        if (!visit(parseItem(item.tag, item.data))) return item.tag;
    }
    return 0;
}

// The two bytes of the count are not included.
size_t fgCountedItemSize(RecordId group, uint16_t id) { return fgCountedItemData(group, id).size(); }

Bytes fgCountedItemData(RecordId group, uint16_t id) {
    return copyOf(parseItem(id, fg_get_item(group, id)).payload);
}

uint16_t fgCountedItemFindEqual(RecordId group, ByteView payload) {
    return countedItemFindEqual(itemsOf(group), payload);
}

uint16_t fgCountedItemAdd(RecordId group, RecordType type, ByteView payload, int16_t useCount) {
    const uint16_t id = lowestFreeId(itemsOf(group));
    return group && !failed(fg_put_item(group, type, id, storedItem(useCount, payload))) ? id : 0;
}

uint16_t fgCountedItemForEach(RecordId group, const CountedItemVisitor& visit) {
    return countedItemForEach(itemsOf(group), visit);
}

// The count is read back and stored again, so new content leaves the uses as they were.
Error fgCountedItemWrite(RecordId group, uint16_t id, ByteView payload) {
    return fg_replace_item(group, id, storedItem(fgCountedItemRefCount(group, id), payload));
}

Error fgCountedItemReplace(RecordId group, RecordType type, uint16_t id, ByteView payload) {
    return fg_put_item(group, type, id, storedItem(fgCountedItemRefCount(group, id), payload));
}

int fgCountedItemRefCount(RecordId group, uint16_t id) {
    return parseItem(id, fg_get_item(group, id)).useCount;
}

bool fgCountedItemAddRef(RecordId group, uint16_t id, int delta) {
    // Even an item with an empty payload has its two count bytes, so length 0 means there is no
    // such item.
    if (fgItemLength(group, id) == 0) return false;
    // Added in 64 bits and then clamped: 32760 + 10 gives 32767. A result below 1 deletes the
    // item.
    const int16_t count = saturate<int16_t>(int64_t(fgCountedItemRefCount(group, id)) + delta);
    return !failed(count < 1 ? fg_delete_item(group, id) : fg_replace_item(group, id, storedItem(count, {})));
}

}  // namespace loom
