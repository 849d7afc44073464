/*
 * Holds what the running piece remembers about each icon that branches: counts, last child, flags,
 * stopwatches and pending erases. Reading a record never creates one, while editing creates it on
 * first use. To save, the records go into one state slot as entries of fixed size and the pending
 * erases into a second one, keyed by icon number; the descriptor carries both slot ids and the
 * record count. Restoring must rebuild the records before the erases, which are attached to them.
 */
#include "engine/kernel/branch_records.h"

#include <map>

#include "core/containers/id_set.h"
#include "engine/erasing/display_sequence.h"
#include "engine/kernel/run_table.h"
#include "engine/kernel/stored_state.h"
#include "engine/state/state_slots.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

// Must equal what `writeRecord` puts out for one record, since restoring checks the stored size
// against it.
constexpr size_t kRecordSize = 46;
// Made up of 4 unused bytes, two slot ids of 2 bytes each, a blank record of 46 and a count of 2:
// 56 in all.
constexpr size_t kDescriptorSize = 56;

/// Where the fields lie in a stored record's flags.
enum FlagBit { kCalled, kForceCaps, kMaySelect, kTimeExpired, kJudged, kTimedOut = 6, kEraseBits = 8 };
/// A stored `PendingErase` has its option in the low bits.
constexpr int kOptionBits = 2;

// A map keeps references to its records valid while others are added, so an edited record may be
// held while another is created. `blank` takes the edits for icons that can have no record.
struct Branches {
    std::map<IconId, BranchRecord> records;
    BranchRecord blank;
    StateSlot recordsSlot{};
    StateSlot erasesSlot{};
};

Branches branches;

/// The counter is stored in two halves, the high one behind the response time.
void writeRecord(ByteWriter& out, IconId icon, const BranchRecord& record) {
    writeCourseIcon(out, icon);
    writeCourseIcon(out, record.lastChild);
    out.u16(record.counter).u16(record.branchCount);
    // The judged status takes two bits, 4 and 5, and the erase bits start at 8. A record with only
    // `called` and `maySelect` set gives 1 + 4 = 5.
    out.u16(record.called << kCalled | record.forceCaps << kForceCaps | record.maySelect << kMaySelect |
            record.timeExpired << kTimeExpired | raw(record.judged) << kJudged |
            record.timedOut << kTimedOut | record.pendingEraseBits << kEraseBits);
    writeStopwatch(out, record.timeInIcon);
    writeStopwatch(out, record.responseTimer);
    out.u32(record.responseTime).u16(uint32_t(record.counter) >> 16).u16(0);
    writeCourseIcon(out, record.objectMatched);
}

// Expects the reader just behind the icon, which the caller has taken already. The fields must be
// read in the order in which `writeRecord` puts them.
BranchRecord readRecord(ByteReader& in) {
    BranchRecord record;
    record.lastChild = readCourseIcon(in);
    const uint32_t counterLow = in.u16();
    record.branchCount = in.u16();
    const unsigned flags = in.u16();
    record.called = bitField(flags, kCalled);
    record.forceCaps = bitField(flags, kForceCaps);
    record.maySelect = bitField(flags, kMaySelect);
    record.timeExpired = bitField(flags, kTimeExpired);
    record.judged = JudgeStatus(bitField(flags, kJudged, kTimedOut - kJudged));
    record.timedOut = bitField(flags, kTimedOut);
    record.pendingEraseBits = flags >> kEraseBits;
    record.timeInIcon = readStopwatch(in);
    record.responseTimer = readStopwatch(in);
    record.responseTime = in.u32();
    // A counter of 70000 is stored as the low half 4464 and the high half 1, and comes back as
    // 65536 + 4464.
    record.counter = int32_t(uint32_t(in.u16()) << 16 | counterLow);
    record.objectMatched = readCourseIcon(in.skip(sizeof(uint16_t)));
    // Two bits can hold a value beyond the last status. Failing the reader lets `restore` refuse
    // the whole state.
    if (record.judged > JudgeStatus::Wrong) in.fail();
    return record;
}

Bytes storedErases(const std::vector<PendingErase>& erases) {
    IdSet set;
    // Sequence 5 with option 1 is stored as 5 * 4 + 1 = 21. As this is a set, equal erases are
    // stored once.
    for (const PendingErase erase : erases) set.add(erase.sequence << kOptionBits | raw(erase.when));
    return set.toBytes();
}

bool restoreErases() {
    const Result<StateGroup> lists = exGroupGet(branches.erasesSlot);
    if (!lists) return false;
    for (const auto& [number, stored] : *lists) {
        // Erases belong to a record, so a list whose icon has none marks the state as unusable.
        const auto record = branches.records.find(IconId(kCourseFile, number));
        const Result<IdSet> set = IdSet::fromBytes(stored);
        if (record == branches.records.end() || !set) return false;
        for (const uint16_t item : *set) {
            // Undoes the packing: 21 gives sequence 5 and option 1.
            const PendingErase erase{uint16_t(item >> kOptionBits),
                                     EraseWhen(bitField(item, 0, kOptionBits))};
            if (erase.sequence > kMaxSequence) return false;
            record->second.pendingErases.push_back(erase);
        }
    }
    return true;
}

void controlStopwatches(StopwatchOp operation) {
    exForEachBranch([operation](IconId, BranchRecord& record) {
        stopwatchControl(record.timeInIcon, operation);
        stopwatchControl(record.responseTimer, operation);
    });
}

class BranchesModule : public RuntimeModule {
public:
    Error initialise(bool) override {
        release();
        return Error::None;
    }

    size_t descriptorSize() const override { return kDescriptorSize; }

    Error save(ByteWriter& descriptor) override {
        // Records of icons that no longer exist are dropped first, so that neither slot refers to
        // them.
        std::erase_if(branches.records, [](const auto& record) { return !iconIsValid(record.first); });
        ByteWriter records;
        StateGroup erases;
        for (const auto& [icon, record] : branches.records) {
            writeRecord(records, icon, record);
            // Only icons with something to erase get an entry. The number is enough as a key,
            // because the file is the course.
            if (!record.pendingErases.empty()) erases[icon.number()] = storedErases(record.pendingErases);
        }
        if (const Error error = exSlotStore(branches.recordsSlot, records.take()); failed(error))
            return error;
        if (const Error error = exGroupStore(branches.erasesSlot, erases); failed(error)) return error;
        // Written only after both stores succeeded.
        descriptor.u32(0).u16(raw(branches.recordsSlot)).u16(raw(branches.erasesSlot));
        descriptor.zeros(kRecordSize).u16(branches.records.size());
        return Error::None;
    }

    Error restore(ByteReader& descriptor) override {
        descriptor.skip(sizeof(uint32_t));
        // The braces fix the order of evaluation, so the records slot is read first, as it was
        // written. The assignment also empties the records.
        branches = {.recordsSlot = StateSlot(descriptor.u16()), .erasesSlot = StateSlot(descriptor.u16())};
        const size_t count = descriptor.skip(kRecordSize).u16();
        const Result<Bytes> stored = exSlotGet(branches.recordsSlot);
        // The count must match the stored size exactly: 3 records need 138 bytes.
        if (!stored || stored->size() != count * kRecordSize) return kUnusableState;

        ByteReader in(*stored);
        while (!in.atEnd()) {
            const IconId icon = readCourseIcon(in);
            const BranchRecord record = readRecord(in);
            // A record without an icon is still read to its end, which keeps the reader in step,
            // but is not kept.
            if (icon) branches.records[icon] = record;
        }
        return in.ok() && restoreErases() ? Error::None : kUnusableState;
    }

    void release() override { branches = {}; }

    void stop() override {
        // The slots go first, because `release` forgets their ids.
        exSlotDelete(branches.recordsSlot);
        exSlotDelete(branches.erasesSlot);
        release();
    }

    void pause() override { controlStopwatches(StopwatchOp::SetPause1); }
    void resume() override { controlStopwatches(StopwatchOp::ClearPause1); }

    void authoringChanged(const AuthoringChange& change) override {
        if (change.kind != AuthoringChange::Kind::IconsRemoved) return;
        std::erase_if(branches.records, [&](const auto& record) { return change.removes(record.first); });
        exForEachBranch([&](IconId, BranchRecord& record) {
            // A record that stays must not point at a child that was removed.
            if (change.removes(record.lastChild)) record.lastChild = {};
        });
    }
};

}  // namespace

RuntimeModule& branchesModule() {
    static BranchesModule module;
    return module;
}

const BranchRecord& exBranch(IconId icon) {
    // Shared by all icons without a record: such an icon may be selected, and its time does not
    // run.
    static const BranchRecord neverEntered{.maySelect = true, .timeInIcon = {.stopped = true}};
    const auto found = branches.records.find(icon);
    return found == branches.records.end() ? neverEntered : found->second;
}

BranchRecord& exEditBranch(IconId icon) {
    // The blank is reset on each call, so edits made through it are lost and nothing from an
    // earlier caller shows.
    if (!icon || icon.file() != kCourseFile) return branches.blank = {};
    const auto [place, isNew] = branches.records.try_emplace(icon);
    BranchRecord& record = place->second;
    // The number of children is taken once, when the record is made; later calls leave it and the
    // running stopwatches alone.
    if (isNew) {
        record.branchCount = iconChildCount(icon);
        stopwatchControl(record.timeInIcon, StopwatchOp::Restart);
        stopwatchControl(record.responseTimer, StopwatchOp::Restart);
    }
    return record;
}

void exForEachBranch(const std::function<void(IconId, BranchRecord&)>& visit) {
    for (auto& [icon, record] : branches.records) visit(icon, record);
}

void exRestartBranches(IconId icon) {
    BranchRecord& record = exEditBranch(icon);
    // Only the count, the last child, the time in the icon and the times selected begin again; the
    // response timer and pending erases stay.
    record.counter = 0;
    record.lastChild = {};
    stopwatchControl(record.timeInIcon, StopwatchOp::Restart);
    exResetTimesSelected(icon);
}

void exCountBranch(IconId icon, IconId child) {
    BranchRecord& record = exEditBranch(icon);
    record.lastChild = child;
    // Stops at the largest value, since going past it would overflow a signed number.
    if (record.counter < INT32_MAX) ++record.counter;
    exRunEntry(child).countSelection();
}

void exStartResponseTimer(IconId icon) {
    BranchRecord& record = exEditBranch(icon);
    record.responseTime = 0;
    stopwatchControl(record.responseTimer, StopwatchOp::Restart);
}

void exStopResponseTimer(IconId icon) {
    BranchRecord& record = exEditBranch(icon);
    // The elapsed time must be taken before the restart, which begins the measurement again.
    record.responseTime = stopwatchElapsed(record.responseTimer);
    stopwatchControl(record.responseTimer, StopwatchOp::Restart);
}

}  // namespace loom
