// The records of a saved file, kept whole once and put back with damage for each input, and a run that a
// learner plays while the damage is met: what the targets that damage a saved course, library or model share.
#pragma once

#include <cstdlib>
#include <vector>

#include <initializer_list>

#include "engine/kernel/kernel.h"
#include "engine/run/idle_loop.h"
#include "engine/run/run.h"
#include "fuzz/record_edits.h"
#include "platform/system/clock.h"
#include "storage/records/records.h"
#include "toolkit/commands/commands.h"

namespace loom {

struct StoredRecord {
    RecordId id;
    RecordType type;
    Bytes bytes;
};

/// Every record of an open file; the target cannot go on without them.
inline std::vector<StoredRecord> copyOfRecords(FileIndex file) {
    std::vector<StoredRecord> kept;
    for (const RecordId id : rmRecordIds(file)) {
        Result<Bytes> bytes = rmCopyRecord(id);
        if (!bytes) std::abort();
        kept.push_back({id, rmRecordType(id), std::move(*bytes)});
    }
    return kept;
}

/// Puts the records back into the file that is open in their place, damaged by the edits `in` holds.
inline void putDamagedRecords(std::vector<StoredRecord> records, ByteReader& in) {
    applyRecordEdits(records, in, [](StoredRecord& record) -> Bytes& { return record.bytes; });
    for (StoredRecord& record : records) (void)rmPutRecord(record.id, record.type, std::move(record.bytes));
}

/// Lets the run go on for a second of its clock, a slice at a time.
inline void runOn(InjectedClock& clock) {
    constexpr int kSteps = 40;
    constexpr uint64_t kStepMs = 25;
    for (int steps = 0; steps < kSteps; ++steps) {
        clock.advance(kStepMs);
        exIdleSlice();
    }
}

/// Plays the piece from its start as a learner would: a key, Enter, and clicks at `clicks`, the run going on
/// after each.
inline void runAsALearner(InjectedClock& clock, std::initializer_list<Point> clicks) {
    cmdExecute(Command::Restart);
    runOn(clock);
    for (const int32_t key : {'a', '\r'}) {
        exSendKey(key);
        runOn(clock);
    }
    for (const Point at : clicks) {
        exSendClick(at);
        runOn(clock);
    }
    exEndRun();
}

}  // namespace loom
