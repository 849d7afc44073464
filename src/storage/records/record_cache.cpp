/*
 * Keeps loaded records in one table and decides which may leave memory. A load looks in the table,
 * then in the file's directory; on a miss it makes room within the budget, reads, unpacks and
 * enters the record. The caller must then queue or remove it, or purging cannot reach it. Records
 * leave through rmCacheRemove, which keeps table, queue and byte total in step. All of it shares
 * one global without a mutex, so the calls belong on one thread.
 */
#include "storage/records/record_cache.h"

#include <unordered_map>

#include "core/memory.h"
#include "storage/container/stored_record.h"
#include "storage/records/cached_record.h"
#include "storage/records/host.h"

namespace loom {
namespace {

constexpr int kDefaultQueueLimit = 500;
constexpr int kLargestQueueLimit = 1000;

struct RecordManagerStats {
    size_t totalCalls = 0, noSuchRecord = 0, notPurged = 0, notLoaded = 0;
    size_t needFlush = 0, excessBytes = 0, recordBytesFlushed = 0;
    size_t needFlush2 = 0, excessBytes2 = 0;
    size_t assetFlush = 0, assetBytesFlushed = 0, bitmapFlush = 0, bitmapBytesFlushed = 0;
    size_t reads = 0, bytesRead = 0;
};

// A record is in queue exactly when its placeInQueue is set, and the owners in records keep the
// queue's raw pointers valid. totalBytes is the sum of the size fields, not of the present lengths
// of bytes, which a lock holder may have changed.
struct RecordCache {
    std::unordered_map<RecordId, CachedRecordPtr> records;
    std::list<CachedRecord*> queue;
    size_t queueLimit = kDefaultQueueLimit;
    size_t totalBytes = 0;
    RecordManagerStats stats;
    BudgetedCache* assets = nullptr;
    BudgetedCache* bitmaps = nullptr;

    // Locks in other modules' state may be destroyed after this.
    ~RecordCache() {
        // A detached record makes rmCacheRequeue return at once, so a lock released later does not
        // reach into the destroyed queue.
        for (const auto& [id, record] : records) record->detached = true;
    }
};

RecordCache cache;

void unqueue(CachedRecord& record) {
    if (record.placeInQueue) cache.queue.erase(*std::exchange(record.placeInQueue, std::nullopt));
}

size_t purgeDownTo(size_t count) {
    size_t purged = 0;
    for (; cache.queue.size() > count; ++purged) rmCacheRemove(cache.queue.front()->id);
    return purged;
}

/// Returns how many bytes went.
size_t purgeBytes(size_t wanted) {
    // Records go whole, so the result can exceed what was wanted, or fall short once the queue is
    // empty.
    const size_t before = cache.totalBytes;
    while (!cache.queue.empty() && before - cache.totalBytes < wanted) rmCacheRemove(cache.queue.front()->id);
    return before - cache.totalBytes;
}

size_t bytesIn(const BudgetedCache* other) { return other ? other->totalBytes() : 0; }

/// Takes from the media cache that has gone unused for longer.
void freeMedia(size_t wanted) {
    // An empty cache never wins over a filled one. On equal ages, or when both are empty, the
    // bitmap branch is taken, and its flush is counted even without a bitmap cache.
    const bool assetsAreOlder =
        bytesIn(cache.assets) > 0 &&
        (bytesIn(cache.bitmaps) == 0 || cache.assets->oldestUse() < cache.bitmaps->oldestUse());
    if (assetsAreOlder) {
        ++cache.stats.assetFlush;
        cache.stats.assetBytesFlushed += cache.assets->freeBytes(wanted);
    } else {
        ++cache.stats.bitmapFlush;
        if (cache.bitmaps) cache.stats.bitmapBytesFlushed += cache.bitmaps->freeBytes(wanted);
    }
}

/// Records give up half of what is over the budget, and the media caches the rest.
void makeRoomFor(size_t size) {
    // With a budget of 1000, 1060 bytes held and 41 to load, the excess is 101. Records are asked
    // for 51, half rounded up; if whole records worth 60 go, 41 are left for the media caches. A
    // total under the budget gives a negative excess and ends the call.
    int64_t excess =
        int64_t(bytesIn(cache.assets) + bytesIn(cache.bitmaps) + cache.totalBytes + size) - memBudget();
    if (excess <= 0) return;
    ++cache.stats.needFlush;
    cache.stats.excessBytes += excess;
    const size_t flushed = purgeBytes((excess + 1) / 2);
    cache.stats.recordBytesFlushed += flushed;
    excess -= flushed;
    if (excess <= 0) return;
    ++cache.stats.needFlush2;
    cache.stats.excessBytes2 += excess;
    freeMedia(excess);
}

Result<Bytes> readRecord(OpenContainer& file, const DirectoryEntry& entry) {
    if (!entry.stored.empty()) ++cache.stats.reads;
    cache.stats.bytesRead += entry.stored.length;
    Result<Bytes> stored = rmReadAt(file.stream, entry.stored);
    return stored ? rmUnpackRecord(entry, std::move(*stored)) : stored.error();
}

template <typename Predicate>
void removeRecords(Predicate shouldGo) {
    // The ids are collected first, since rmCacheRemove erases from the table that the loop walks.
    std::vector<RecordId> going;
    for (const auto& [id, record] : cache.records) {
        if (shouldGo(*record)) going.push_back(id);
    }
    for (const RecordId id : going) rmCacheRemove(id);
}

}  // namespace

CachedRecordPtr rmCacheFind(RecordId id) {
    const auto found = cache.records.find(id);
    return found == cache.records.end() ? nullptr : found->second;
}

// Takes over the object that is already there, so locks on it see the new content. The caller must
// set bytes and then call rmCacheNoteSize.
CachedRecordPtr rmCacheAdd(RecordId id, RecordType type) {
    CachedRecordPtr& record = cache.records[id];
    if (!record) record = std::make_shared<CachedRecord>();
    record->id = id;
    record->type = type;
    return record;
}

// A total of 500 becomes 460 when a record goes from 120 to 80 bytes. A packed form belongs to the
// earlier content and is dropped, so packing may be started only after this call.
void rmCacheNoteSize(CachedRecord& record) {
    cache.totalBytes = cache.totalBytes - record.size + record.bytes.size();
    record.size = record.bytes.size();
    record.packing.reset();
}

void rmCacheRequeue(CachedRecord& record) {
    if (record.detached) return;
    unqueue(record);
    if (record.holders > 0 || record.unwritten) return;
    // Purging comes before joining, so the joining record itself stays, even with a limit of 0.
    // rmPeekRecord returns a view of its bytes and depends on that.
    purgeDownTo(cache.queueLimit);
    record.placeInQueue = cache.queue.insert(cache.queue.end(), &record);
}

void rmCacheTouch(CachedRecord& record) {
    // Moving its place in the queue costs no allocation, where leaving the queue and joining again would.
    if (record.placeInQueue) {
        cache.queue.splice(cache.queue.end(), cache.queue, *record.placeInQueue);
    } else {
        rmCacheRequeue(record);
    }
}

void rmCacheRemove(RecordId id) {
    // This owner keeps the object alive to the end, after the table has let go of it.
    const CachedRecordPtr record = rmCacheFind(id);
    if (!record) return;
    unqueue(*record);
    record->detached = true;
    cache.totalBytes -= record->size;
    cache.records.erase(id);
}

Result<CachedRecordPtr> rmLoadRecordData(RecordId id) {
    ++cache.stats.totalCalls;
    if (CachedRecordPtr record = rmCacheFind(id)) {
        ++cache.stats.notPurged;
        return record;
    }
    OpenContainer* file = openContainer(id.file());
    const DirectoryEntry* found = file ? file->directory.find(id.number()) : nullptr;
    if (!found) {
        ++cache.stats.noSuchRecord;
        return Error::MissingRecord;
    }
    ++cache.stats.notLoaded;

    const DirectoryEntry entry = *found;
    // Room is made for the unpacked size before the record is in the table, so it cannot be purged
    // for its own sake.
    makeRoomFor(entry.memorySize);
    Result<Bytes> content = readRecord(*file, entry);
    if (!content) return content.error();
    CachedRecordPtr record = rmCacheAdd(id, entry.type);
    record->bytes = std::move(*content);
    rmCacheNoteSize(*record);
    return record;
}

// A place in the queue means that nobody holds the record and nothing in it is unwritten.
void rmDropCleanRecords(FileIndex file) {
    removeRecords(
        [&](const CachedRecord& record) { return record.id.file() == file && record.placeInQueue; });
}

// Takes held and unwritten records too; locks on them find them detached.
void rmCacheDropFile(FileIndex file) {
    removeRecords([&](const CachedRecord& record) { return record.id.file() == file; });
}

void rmInit() {
    rmCloseAll();
    cache.queueLimit = kDefaultQueueLimit;
    rmStatsReset();
}

void rmSetCacheLimit(int limit) {
    cache.queueLimit = std::clamp(limit, 0, kLargestQueueLimit);
    purgeDownTo(cache.queueLimit);
}

size_t rmPurgeAll() { return purgeDownTo(0); }

size_t rmPurgeForPresentation() { return cache.queue.empty() ? 0 : purgeDownTo(cache.queue.size() - 1); }

bool rmDiscardRecord(RecordId id) {
    const CachedRecordPtr record = rmCacheFind(id);
    if (!record || !record->placeInQueue) return false;
    rmCacheRemove(id);
    return true;
}

bool rmRecordIsCached(RecordId id) { return cache.records.contains(id); }

size_t rmTotalRecordBytes() { return cache.totalBytes; }

size_t rmPurgeableBytes() {
    size_t bytes = 0;
    for (const CachedRecord* record : cache.queue) bytes += record->size;
    return bytes;
}

void rmSetAssetMediaCache(BudgetedCache* assets) { cache.assets = assets; }
void rmSetBitmapCache(BudgetedCache* bitmaps) { cache.bitmaps = bitmaps; }

void rmStatsReset() { cache.stats = {}; }

std::string rmStatsReport() {
    // No label may be longer than this, as the unsigned subtraction below would wrap. The longest
    // has 23 characters and gets one space.
    constexpr size_t kLabelWidth = 24;
    // The system neither takes blocks away nor refuses them, so three of the counters stay at 0.
    const RecordManagerStats& stats = cache.stats;
    const std::pair<std::string_view, int64_t> lines[] = {
        {"rmGetTotalCalls", stats.totalCalls},
        {"rmGetNoSuchRecord", stats.noSuchRecord},
        {"rmGetNotPurged", stats.notPurged},
        {"rmGetPurged", 0},
        {"rmGetNotLoaded", stats.notLoaded},
        {"rmGetNeedFlush", stats.needFlush},
        {"rmGetExcessBytes", stats.excessBytes},
        {"rmGetRecBytesFlushed", stats.recordBytesFlushed},
        {"rmGetNeedFlush2", stats.needFlush2},
        {"rmGetExcessBytes2", stats.excessBytes2},
        {"rmGetAssetFlush", stats.assetFlush},
        {"rmGetAssetBytesFlushed", stats.assetBytesFlushed},
        {"rmGetBitmapFlush", stats.bitmapFlush},
        {"rmGetBitmapBytesFlushed", stats.bitmapBytesFlushed},
        {"rmGetLastResort", 0},
        {"rmGetMemFull", 0},
        {"rmGetReads", stats.reads},
        {"rmGetBytesRead", stats.bytesRead},
        {"MaxUsableMem", memBudget()},
        {"TotalRecordBytes", cache.totalBytes},
        {"TotalAssetMediaBytes", bytesIn(cache.assets)},
        {"TotalBitmapCacheBytes", bytesIn(cache.bitmaps)},
    };
    std::string report;
    for (const auto& [label, value] : lines) {
        report.append(label).append(kLabelWidth - label.size(), ' ');
        report += ":= " + std::to_string(value) + '\r';
    }
    return report;
}

}  // namespace loom
