/*
 * Reads and changes the items of a tag list that is stored as one record. The reading functions
 * give readGroup a callback that sees the list in place under a lock, so what leaves the callback
 * must be a copy. The writing functions go through changeGroup, which edits a private copy and
 * stores it only when the edit succeeded and altered some byte.
 */
#include "storage/groups/file_group.h"

#include "core/containers/tag_list.h"
#include "platform/base/arithmetic.h"
#include "storage/records/records.h"

namespace loom {
namespace {

/// Returns what `read` makes of the group's items.
template <typename Read>
auto readGroup(RecordId group, Read read) {
    // The lock lasts until this function returns, so `read` may use the view but must not return
    // it.
    const Result<RecordLock> record = rmGetRecord(group);
    return read(record ? TagListView(record->bytes()) : TagListView());
}

/// Lets `change` work on a copy of the list, so that a failure at any step leaves the group as it was.
template <typename Change>
Error changeGroup(RecordId group, RecordType type, Change change) {
    if (!group) return Error::None;
    const Result<RecordLock> record = rmGetRecord(group);
    // Only a missing record counts as an empty list. Any other error stops the change, since
    // storing a fresh list would overwrite items that merely could not be read.
    if (!record && record.error() != Error::MissingRecord) return record.error();

    const ByteView before = record ? ByteView(record->bytes()) : ByteView();
    TagList list{TagListView(before)};
    if (const Error error = change(list); failed(error)) return error;
    if (asText(list.bytes()) == asText(before)) return Error::None;
    if (!list.isEmpty()) return rmPutRecord(group, type, copyOf(list.bytes()));
    // An empty record was made to hold its number, and keeps it.
    if (!before.empty()) rmDeleteRecord(group);
    return Error::None;
}

}  // namespace

// Clamping alters just the values out of range: 40000 becomes 32767, differs and fails the test.
bool fitsShort(Point point) {
    return saturate<int16_t>(point.x) == point.x && saturate<int16_t>(point.y) == point.y;
}

bool fgIsSound(RecordId group) {
    if (!rmRecordExists(group)) return true;
    const Result<RecordLock> record = rmGetRecord(group);
    return record && (record->bytes().empty() || TagListView(record->bytes()).isWellFormed());
}

size_t fgItemLength(RecordId group, uint16_t tag) {
    return readGroup(group, [&](TagListView list) { return list.find(tag).size(); });
}

Bytes fg_get_item(RecordId group, uint16_t tag) {
    return readGroup(group, [&](TagListView list) { return copyOf(list.find(tag)); });
}

size_t fg_get_block(RecordId group, uint16_t tag, ByteSpan buffer) {
    return readGroup(group, [&](TagListView list) { return list.getItem(tag, buffer); });
}

std::string fg_get_str(RecordId group, uint16_t tag) {
    return readGroup(group, [&](TagListView list) { return std::string(list.getString(tag)); });
}

Error fg_put_item(RecordId group, RecordType type, uint16_t tag, ByteView data) {
    if (tag == 0) return Error::None;
    return changeGroup(group, type, [&](TagList& list) {
        return list.setItem(tag, data, TagList::Limit::Large) ? Error::None : Error::OutOfMemory;
    });
}

Error fg_put_str(RecordId group, RecordType type, uint16_t tag, std::string_view text) {
    // Without the first branch an empty text would be stored as an item that holds just the NUL.
    return text.empty() ? fg_delete_item(group, tag)
                        : fg_put_item(group, type, tag, ByteWriter().text(text).view());
}

Error fg_replace_item(RecordId group, uint16_t tag, ByteView data) {
    return changeGroup(group, RecordType::Unknown, [&](TagList& list) {
        // Bytes past the end of `data` stay: 2 bytes put over an item of 6 leave its last 4. An
        // absent tag fails before anything is stored, so the type Unknown never reaches a new
        // record.
        return list.contains(tag) && ByteWriter(list.edit(tag)).bytes(data).ok() ? Error::None
                                                                                 : Error::InvalidArgument;
    });
}

Error fg_delete_item(RecordId group, uint16_t tag) {
    return fg_put_item(group, RecordType::Unknown, tag, {});
}

Error fgPutPoint(RecordId group, RecordType type, uint16_t tag, Point point) {
    if (!fitsShort(point)) return Error::InvalidArgument;
    return fg_put_item(group, type, tag, ByteWriter().point16(point).view());
}

Error fgPutRect(RecordId group, RecordType type, uint16_t tag, const Rect& rect) {
    if (!fitsShort(rect.topLeft()) || !fitsShort(rect.bottomRight())) return Error::InvalidArgument;
    return fg_put_item(group, type, tag, ByteWriter().rect16(rect).view());
}

std::optional<Rect> fgGetRect(RecordId group, uint16_t tag) {
    const Bytes item = fg_get_item(group, tag);
    if (item.size() != 4 * sizeof(int16_t)) return std::nullopt;
    return ByteReader(item).rect16();
}

uint16_t fg_for_each(RecordId group, const std::function<bool(uint16_t, ByteView)>& visit) {
    // The list is copied out, so the lock is gone before the first visit and a visitor's writes do
    // not disturb the loop.
    for (const TagItem& item : readGroup(group, [](TagListView list) { return TagList(list); })) {
        if (!visit(item.tag, item.data)) return item.tag;
    }
    return 0;
}

Error fgEditEach(RecordId group, const std::function<void(uint16_t, ByteSpan)>& edit) {
    return changeGroup(group, RecordType::Unknown, [&](TagList& list) {
        // Each item is handed out at its present length, so its bytes can change but not its size;
        // changeGroup then compares to see whether to store.
        for (const TagItem& item : list) edit(item.tag, list.edit(item.tag));
        return Error::None;
    });
}

}  // namespace loom
