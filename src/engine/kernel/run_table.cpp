/*
 * Holds the run's notes on each course icon in a vector indexed by icon number, and packs that
 * vector into a state slot when the run is saved. Initialising fills the entries from the icons'
 * own options, while restoring reads them back from the slot. The other functions reach the
 * entries through exRunEntry, which enlarges the vector when an icon lies beyond its end.
 */
#include "engine/kernel/run_table.h"

#include "engine/kernel/stored_state.h"
#include "engine/state/state_slots.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

constexpr size_t kDescriptorSize = 10;
constexpr size_t kStoredEntrySize = 4;
constexpr uint32_t kTableMark = 1;

// Where the fields lie in the first word of a stored entry, and in its last byte.
enum WordBit {
    // Each field reaches up to the next one's first bit: the sequence has 9 - 0 = 9 bits, for 0 to
    // 511, and the branching has 15 - 13 = 2.
    kSequence = 0,
    kCompleted = 9,
    kMovable,
    kAuthorMayMove,
    kAvailable,
    kBranching,
    kChoosing = 15
};
enum FlagBit { kListened, kEnabled, kChecked, kTracked, kHeld, kSuspended };

struct RunTable {
    std::vector<IconRunEntry> entries;  ///< By icon number.
    // Cleared each time it is handed out, so that changes made for one foreign icon do not show up
    // for the next.
    IconRunEntry blank;
    StateSlot slot{};
};

RunTable table;

// Must mirror readEntry field by field. Sequence 5 with only completed and available set gives 5 +
// 512 + 4096 = 4613, from which the reader gets back 4613 & 511 = 5.
void writeEntry(ByteWriter& out, const IconRunEntry& entry) {
    out.u16(entry.sequence << kSequence | entry.completed << kCompleted | entry.movable << kMovable |
            entry.authorMayMove << kAuthorMayMove | entry.available << kAvailable |
            raw(entry.branching) << kBranching | entry.choosingTarget << kChoosing);
    out.u8(entry.timesSelected);
    out.u8(entry.listened << kListened | entry.enabled << kEnabled | entry.checked << kChecked |
           entry.tracked << kTracked | entry.held << kHeld | entry.suspended << kSuspended);
}

IconRunEntry readEntry(ByteReader& in) {
    IconRunEntry entry;
    const unsigned word = in.u16();
    entry.sequence = bitField(word, kSequence, kCompleted - kSequence);
    entry.completed = bitField(word, kCompleted);
    entry.movable = bitField(word, kMovable);
    entry.authorMayMove = bitField(word, kAuthorMayMove);
    entry.available = bitField(word, kAvailable);
    entry.branching = ResponseBranching(bitField(word, kBranching, kChoosing - kBranching));
    entry.choosingTarget = bitField(word, kChoosing);
    entry.timesSelected = in.u8();
    const unsigned flags = in.u8();
    entry.listened = bitField(flags, kListened);
    entry.enabled = bitField(flags, kEnabled);
    entry.checked = bitField(flags, kChecked);
    entry.tracked = bitField(flags, kTracked);
    entry.held = bitField(flags, kHeld);
    entry.suspended = bitField(flags, kSuspended);
    return entry;
}

class RunTableModule : public RuntimeModule {
public:
    Error initialise(bool) override {
        table = {};
        exRunEntriesInit(topIcon(kCourseFile));
        return Error::None;
    }

    size_t descriptorSize() const override { return kDescriptorSize; }

    Error save(ByteWriter& descriptor) override {
        ByteWriter out;
        out.u32(kTableMark);
        for (const IconRunEntry& entry : table.entries) writeEntry(out, entry);
        const size_t size = out.size();
        const Error error = exSlotStore(table.slot, out.take());
        // The fields take 2 + 4 + 4 bytes, which is kDescriptorSize. The middle word is a zero
        // that restore skips.
        descriptor.u16(raw(table.slot)).u32(0).u32(size);
        return error;
    }

    Error restore(ByteReader& descriptor) override {
        table = {.slot = StateSlot(descriptor.u16())};
        const size_t size = descriptor.skip(sizeof(uint32_t)).u32();
        // A slot that cannot be read becomes empty bytes. Their length never matches a saved size,
        // which includes at least the four bytes of the mark.
        const Bytes stored = exSlotGet(table.slot).valueOr({});
        ByteReader in(stored);
        if (in.u32() != kTableMark || stored.size() != size) return kUnusableState;
        // Bounds the number of entries before any is added to the table.
        if (in.remaining() / kStoredEntrySize > kMaxIconCount) return kUnusableState;
        while (!in.atEnd()) table.entries.push_back(readEntry(in));
        return in.ok() ? Error::None : kUnusableState;
    }

    void release() override { table = {}; }

    void stop() override {
        // Deleted before the release, which forgets which slot it was. A plain release leaves the
        // stored data in place.
        exSlotDelete(table.slot);
        release();
    }
};

}  // namespace

RuntimeModule& runTableModule() {
    static RunTableModule module;
    return module;
}

IconRunEntry& exRunEntry(IconId icon) {
    if (icon.file() != kCourseFile || !iconIsValid(icon)) return table.blank = {};
    // Enlarging may move the entries, which ends the references given out earlier. The added
    // entries hold the struct's defaults, not the icons' options.
    if (icon.number() >= table.entries.size()) table.entries.resize(fileIconCapacity(kCourseFile));
    return table.entries[icon.number()];
}

// The type or content is tested before an option is read, so an icon without it is not asked.
// Fields not set here keep their defaults, so available and authorMayMove begin as true.
IconRunEntry exInitialRunEntry(IconId icon) {
    IconRunEntry entry;
    entry.movable = iconHasContent(icon) && iconGetInfo(icon, sel::kMovable) != Movable::Never;
    if (iconIsResponse(icon)) entry.branching = iconGetInfo(icon, sel::kResponseBranching);
    entry.tracked = iconType(icon) == IconType::Interaction && iconGetInfo(icon, sel::kTrackInteraction);
    return entry;
}

// The right side of an assignment is evaluated first, so the reference is taken only after the
// options have been read.
void exDataInitEntry(IconId icon) { exRunEntry(icon) = exInitialRunEntry(icon); }

void exRunEntriesInit(IconId root) {
    for (const IconId icon : iconSubtree(root)) exDataInitEntry(icon);
}

void exResetTimesSelected(IconId parent) {
    for (const IconId child : iconChildren(parent)) exRunEntry(child).timesSelected = 0;
}

}  // namespace loom
