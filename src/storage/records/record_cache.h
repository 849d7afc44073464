#pragma once

// Loaded records that nobody holds and that need not be written wait in a purge queue, oldest first.
// They leave memory when the queue is full or a load would exceed the memory budget.

#include <cstddef>
#include <string>

#include "core/ids.h"

namespace loom {

/// How many records may wait: 0 to 1000, at first 500.
void rmSetCacheLimit(int limit);

/// Each returns the number of records that left memory.
size_t rmPurgeAll();
/// Drops the oldest waiting record.
size_t rmPurgeForPresentation();

/// Drops one record; false unless it was waiting.
bool rmDiscardRecord(RecordId id);

bool rmRecordIsCached(RecordId id);

/// The bytes of all records in memory, and of the waiting ones.
size_t rmTotalRecordBytes();
size_t rmPurgeableBytes();

void rmStatsReset();
/// The counters of the loader and the terms of the memory budget, one a line, each ended by a CR.
std::string rmStatsReport();

}  // namespace loom
