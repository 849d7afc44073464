#pragma once

// Private to this folder: the records that are in memory.

#include <list>
#include <memory>
#include <optional>

#include "storage/records/background_packing.h"
#include "storage/records/open_container.h"

namespace loom {

struct CachedRecord {
    RecordId id;
    RecordType type = RecordType::Unknown;
    Bytes bytes;
    size_t size = 0;  ///< As it was last loaded or stored; this is what counts against the budget.
    size_t holders = 0;
    bool unwritten = false;  ///< The file lacks this content, so it must stay until a commit writes it.
    bool detached = false;   ///< The record is gone, and only its locks keep this alive.
    /// The compressed form of these bytes, being made for the commit that writes them.
    std::optional<BackgroundPacking> packing;
    std::optional<std::list<CachedRecord*>::iterator> placeInQueue;
};

using CachedRecordPtr = std::shared_ptr<CachedRecord>;

CachedRecordPtr rmCacheFind(RecordId id);

/// The record's entry, made empty when there is none.
CachedRecordPtr rmCacheAdd(RecordId id, RecordType type);

/// Call after changing a record's bytes as its content.
void rmCacheNoteSize(CachedRecord& record);

/// Call after changing its holders or its mark: puts it into the purge queue, or takes it out.
void rmCacheRequeue(CachedRecord& record);
/// Call after reading a record without holding it: a waiting one goes to the back of the queue, and one
/// that was just loaded joins it.
void rmCacheTouch(CachedRecord& record);

void rmCacheRemove(RecordId id);

/// From the cache, or else from the file after making room under the budget.
Result<CachedRecordPtr> rmLoadRecordData(RecordId id);

/// Drops the records of a file that wait in the purge queue, and all of its records.
void rmDropCleanRecords(FileIndex file);
void rmCacheDropFile(FileIndex file);

}  // namespace loom
