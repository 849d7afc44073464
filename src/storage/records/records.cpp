/*
 * Carries out gets, puts and deletes of records on top of the cache and the directory of an open
 * container. A put goes to the file at once or waits in memory as unwritten; either way noteStored
 * then updates the cache. A RecordLock counts as a holder, which keeps its record out of the purge
 * queue until the last holder lets go. After changing bytes through a lock, a caller has to call
 * store, which brings the byte total and the unwritten mark up to date.
 */
#include "storage/records/records.h"

#include "storage/container/stored_record.h"
#include "storage/records/cached_record.h"
#include "storage/records/content_edits.h"

namespace loom {
namespace {

/// Null when there is no such record.
DirectoryEntry* entryOf(RecordId id) {
    OpenContainer* file = openContainer(id.file());
    return file ? file->directory.find(id.number()) : nullptr;
}

// Read-only files pass, since their puts stay in memory; closed and packaged ones are refused.
Result<OpenContainer*> changeableContainer(FileIndex index) {
    OpenContainer* file = openContainer(index);
    if (!file) return Error::InvalidHandle;
    if (file->packaged) return Error::DirectoryIsFixed;
    return file;
}

bool writesThrough(const OpenContainer& file, const DirectoryEntry& entry) {
    return file.canWrite() && file.flags.has(RmOpen::WriteThrough) && !file.writesHeld && !entry.deferred;
}

/// Whether a put that would write through is better kept for the commit, while its content is compressed
/// in the background: a large record would otherwise hold up the put for as long as that takes.
bool packsInBackground(const OpenContainer& file, const DirectoryEntry& entry, ByteView content) {
    // With NoDirty a commit would not write the record, so it has to be written now.
    return writesThrough(file, entry) && !file.flags.has(RmOpen::NoDirty) &&
           file.directoryForm == DirectoryForm::Ordinary && content.size() >= kBackgroundPackingSize &&
           rmTypeIsCompressed(entry.type, file.index == kPackagingFile);
}

/// A full disk fails one change, so that the author hears of it, and not all that follow.
Error writeThrough(OpenContainer& file, DirectoryEntry& entry, ByteView content, Overwrite overwrite) {
    const Error error = writeRecord(file, entry, content, overwrite);
    // Later puts then succeed in memory and wait as unwritten, until rmResumeWrites.
    if (failed(error) && file.index != kPackagingFile) file.writesHeld = true;
    return error;
}

/// Says that the record's bytes are its new content, and whether the file has them.
void noteStored(OpenContainer& file, CachedRecord& record, bool written) {
    storageNoteEdit();
    file.changed = true;
    // Set before rmCacheRequeue reads it, as an unwritten record must not wait for purging. With
    // NoDirty it is not marked, and may be purged without having reached the file.
    record.unwritten = !written && !file.flags.has(RmOpen::NoDirty);
    rmCacheNoteSize(record);
    rmCacheRequeue(record);
}

Result<CachedRecordPtr> rmStoreRecord(RecordId id, RecordType type, Bytes content) {
    const Result<OpenContainer*> opened = changeableContainer(id.file());
    if (!opened) return opened.error();
    OpenContainer& file = **opened;

    const DirectoryEntry* existing = file.directory.find(id.number());
    // Works on a copy, so a failed write leaves the directory as it was.
    DirectoryEntry entry = existing ? *existing : DirectoryEntry{.number = id.number()};
    if (entry.type == RecordType::Unknown) entry.setType(type);

    // A file that another program cut takes no more writes: they would leave zeros in the gap where its
    // records lay. What is put waits for the commit, which refuses such a file.
    if (writesThrough(file, entry) && rmWasCutByOthers(file)) file.writesHeld = true;
    const bool packLater = packsInBackground(file, entry, content);
    const bool writeNow = writesThrough(file, entry) && !packLater;
    if (writeNow) {
        const CachedRecordPtr old = rmCacheFind(id);
        // Without the old content in memory, the stored bytes are its only copy and must survive a
        // failed write, so the new content goes to another place.
        const Error error = writeThrough(file, entry, content, old ? Overwrite::Allowed : Overwrite::Never);
        if (failed(error)) {
            if (old) noteStored(file, *old, false);  // Its stored bytes may be half overwritten.
            return error;
        }
    }
    file.directory.put(entry);
    CachedRecordPtr record = rmCacheAdd(id, entry.type);
    record->bytes = std::move(content);
    noteStored(file, *record, writeNow);
    // Has to follow noteStored, which drops an earlier packing. The record was marked unwritten
    // there, so it is not purged while it is being packed.
    if (packLater) record->packing.emplace(record->bytes);
    return record;
}

Result<RecordLock> locked(Result<CachedRecordPtr> record) {
    if (!record) return record.error();
    return RecordLock(std::move(*record));
}

}  // namespace

RecordLock::RecordLock(CachedRecordPtr record) : record_(std::move(record)) {
    ++record_->holders;
    rmCacheRequeue(*record_);
}

RecordLock& RecordLock::operator=(RecordLock&& other) noexcept {
    if (this != &other) {
        release();
        record_ = std::move(other.record_);
    }
    return *this;
}

RecordId RecordLock::id() const { return record_->id; }
RecordType RecordLock::type() const { return record_->type; }
bool RecordLock::outlived() const { return record_->detached; }
Bytes& RecordLock::bytes() const { return record_->bytes; }

Error RecordLock::store() const {
    if (record_->detached) return Error::MissingRecord;
    const Result<OpenContainer*> opened = changeableContainer(id().file());
    if (!opened) return opened.error();
    OpenContainer& file = **opened;
    // A record that is not detached has a directory entry, as deleting the record or closing its
    // file detaches it.
    DirectoryEntry& entry = *entryOf(id());

    const bool writeNow = writesThrough(file, entry);
    const Error error = writeNow ? writeThrough(file, entry, bytes(), Overwrite::Allowed) : Error::None;
    // After a failed write the new content stays in memory as unwritten, unless NoDirty is set;
    // rmStoreRecord instead drops it and keeps the old.
    noteStored(file, *record_, writeNow && !failed(error));
    return error;
}

void RecordLock::release() {
    // record_ is emptied first, so a second release does nothing, while the local owner keeps a
    // detached record alive to the end.
    if (const CachedRecordPtr record = std::move(record_)) {
        --record->holders;
        rmCacheRequeue(*record);
    }
}

Result<RecordLock> rmGetRecord(RecordId id) { return locked(rmLoadRecordData(id)); }

Result<Bytes> rmCopyRecord(RecordId id) {
    const Result<CachedRecordPtr> loaded = rmLoadRecordData(id);
    if (!loaded) return loaded.error();
    CachedRecord& record = **loaded;
    // A record that someone holds or that is unwritten must keep its bytes, so they are copied.
    // Otherwise it leaves the cache and the bytes are moved out, with loaded still owning the
    // object.
    if (record.holders > 0 || record.unwritten) return record.bytes;
    rmCacheRemove(id);
    return std::move(record.bytes);
}

ByteView rmPeekRecord(RecordId id) {
    const Result<CachedRecordPtr> loaded = rmLoadRecordData(id);
    if (!loaded) return {};
    // The view stays good only while the record is cached and unchanged, so it should be used
    // before other record calls.
    rmCacheTouch(**loaded);
    return (*loaded)->bytes;
}

Error rmPutRecord(RecordId id, RecordType type, Bytes content) {
    // A null id is accepted and the content dropped; rmPutAndHoldRecord reports it, since it has a
    // lock to return.
    return id ? rmStoreRecord(id, type, std::move(content)).error() : Error::None;
}

Result<RecordLock> rmPutAndHoldRecord(RecordId id, RecordType type, Bytes content) {
    if (!id) return Error::MissingRecord;
    return locked(rmStoreRecord(id, type, std::move(content)));
}

Result<RecordId> rmNewRecord(FileIndex file, RecordType type, Bytes content) {
    const Result<RecordId> id = rmFindFreeRecord({file, kFirstFreeRecordNumber});
    if (!id) return id;
    if (const Error error = rmPutRecord(*id, type, std::move(content)); failed(error)) return error;
    return id;
}

Result<RecordId> rmFindFreeRecord(RecordId first) {
    const Result<OpenContainer*> file = changeableContainer(first.file());
    if (!file) return file.error();
    const auto number = (*file)->directory.firstFreeNumber(std::max<uint16_t>(first.number(), 1));
    if (!number) return Error::TooManyRecords;
    return first.withNumber(*number);
}

Error rmReserveRecord(RecordId id, RecordType type, size_t size) {
    const int64_t room = rmDiskFree(id.file());
    // room is -1 when the free space is unknown, and then the check is skipped. No space is set
    // aside: an empty record only takes the number.
    if (room >= 0 && size_t(room) < size) return Error::DiskFull;
    return size == 0 || rmRecordExists(id) ? Error::None : rmPutRecord(id, type, {});
}

void rmDeleteRecord(RecordId id) {
    const Result<OpenContainer*> file = changeableContainer(id.file());
    const DirectoryEntry* entry = entryOf(id);
    if (!file || !entry) return;
    storageNoteEdit();
    rmCacheRemove(id);
    // Reads the entry, which the removal from the directory below ends, so it has to come first.
    releaseRecordSpace(**file, *entry);
    (*file)->directory.remove(id.number());
    (*file)->changed = true;
}

bool rmRecordExists(RecordId id) { return entryOf(id) != nullptr; }

bool rmRecordIsIntact(RecordId id) {
    if (rmCacheFind(id)) return true;
    const DirectoryEntry* entry = entryOf(id);
    // Only the extent is compared with the file's length; the content is not read.
    return entry && entry->stored.endsBy(fsSize(openContainer(id.file())->stream).valueOr(0));
}

size_t rmRecordSize(RecordId id) {
    if (const CachedRecordPtr record = rmCacheFind(id)) return record->size;
    const DirectoryEntry* entry = entryOf(id);
    return entry ? entry->memorySize : 0;
}

size_t rmStoredRecordSize(RecordId id) {
    if (const CachedRecordPtr record = rmCacheFind(id); record && record->unwritten) return record->size;
    const DirectoryEntry* entry = entryOf(id);
    return entry ? entry->stored.length : 0;
}

RecordType rmRecordType(RecordId id) {
    const DirectoryEntry* entry = entryOf(id);
    return entry ? entry->type : RecordType::Unknown;
}

Error rmSetRecordType(RecordId id, RecordType type) {
    const Result<OpenContainer*> file = changeableContainer(id.file());
    if (!file) return file.error();
    DirectoryEntry* entry = entryOf(id);
    const bool special = type >= RecordType::Special && type <= RecordType::Unknown;
    if (!entry || !(special || isCourseRecordType(type))) return kBadRecordType;
    storageNoteEdit();
    entry->setType(type);
    // The cached record carries its own type, and RecordLock::type would otherwise go on giving
    // the old one.
    if (const CachedRecordPtr record = rmCacheFind(id)) record->type = type;
    (*file)->changed = true;
    return Error::None;
}

bool rmSetRecordWriteThrough(RecordId id, bool allow) {
    DirectoryEntry* entry = entryOf(id);
    // The mark lives in the directory entry, so the record must exist; later puts copy the entry
    // and keep it.
    if (entry) entry->deferred = !allow;
    return entry != nullptr;
}

std::vector<RecordId> rmRecordIds(FileIndex index) {
    // The ids are a separate list, so callers may delete records while they go through it.
    std::vector<RecordId> ids;
    if (const OpenContainer* file = openContainer(index)) {
        for (const DirectoryEntry& entry : file->directory) ids.emplace_back(index, entry.number);
    }
    return ids;
}

size_t rmRecordCount(FileIndex index) {
    const OpenContainer* file = openContainer(index);
    return file ? file->directory.size() : 0;
}

}  // namespace loom
