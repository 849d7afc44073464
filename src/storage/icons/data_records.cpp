/*
 * Keeps an icon's list of data records in a property. To replace them, new records are made first,
 * then the list is stored, and only then are the old records deleted, which therefore outlast a
 * failure in either earlier step.
 */
#include "storage/icons/data_records.h"

#include <algorithm>

#include "storage/icons/icon_properties.h"

namespace loom {
namespace {

/// Where a stored chunk list names its file; in an icon's list the whole id of the icon stands there.
constexpr size_t kOwnerOffset = 4;

// Until the list is attached nothing names the new records, so they are deleted when that fails.
Error attachNewRecords(IconId icon, Result<ChunkList> list) {
    if (!list) return list.error();
    const Error error = iconRecordListAttach(icon, *list);
    if (failed(error)) chunkListDeleteAll(*list);
    return error;
}

}  // namespace

std::optional<ChunkList> iconRecordListGet(IconId icon) {
    const ByteView stored = iconPropView(icon, PropertyTag::DataRecords);
    if (stored.empty()) return std::nullopt;
    Result<ChunkList> list = chunkListFromBytes(icon.file(), stored);
    return list ? std::optional(*std::move(list)) : std::nullopt;
}

Error iconRecordListStore(IconId icon, const ChunkList& list) {
    if (list.records.empty()) return iconPropDelete(icon, PropertyTag::DataRecords);
    Bytes stored = chunkListToBytes(list);
    writeAt(stored, kOwnerOffset).u32(icon.bits());
    return iconPropSet(icon, PropertyTag::DataRecords, stored);
}

Error iconRecordListAttach(IconId icon, const ChunkList& list) {
    // Read before the store below overwrites it. A missing or damaged list counts as empty, so no
    // records are deleted for it.
    ChunkList former = iconRecordListGet(icon).value_or(ChunkList{});
    if (const Error error = iconRecordListStore(icon, list); failed(error)) return error;
    // Both lists belong to the icon's file, so comparing numbers is enough: with 5 and 6 before
    // and 6 and 7 now, only 5 is deleted.
    std::erase_if(former.records,
                  [&](uint16_t number) { return std::ranges::count(list.records, number) > 0; });
    chunkListDeleteAll(former);
    return Error::None;
}

size_t iconRecordCount(IconId icon) { return chunkListCount(iconRecordListGet(icon).value_or(ChunkList{})); }

size_t iconRecordBytes(IconId icon) {
    return chunkListDataSize(iconRecordListGet(icon).value_or(ChunkList{}));
}

void iconRecordsDiscard(IconId icon) { chunkListPurge(iconRecordListGet(icon).value_or(ChunkList{})); }

Error iconRecordListCreate(IconId icon, RecordType type, ByteView data, size_t pieceSize, size_t firstChunk) {
    return attachNewRecords(icon, chunkListFromData(icon.file(), type, data, pieceSize, firstChunk));
}

Error iconRecordListCopy(IconId from, IconId to) {
    const std::optional<ChunkList> source = iconRecordListGet(from);
    if (source) return attachNewRecords(to, chunkListCopy(*source, to.file()));
    // An absent and a damaged list both read as nothing, so the property itself tells them apart.
    // A damaged one leaves `to` alone; an absent one leaves `to` without records too.
    return iconPropHas(from, PropertyTag::DataRecords) ? Error::DamagedFile : iconRecordsDelete(to);
}

}  // namespace loom
