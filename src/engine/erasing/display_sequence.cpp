/*
 * Hands out rising numbers for icons and displays, and remembers in a bit set which of them have
 * been erased. When the counter reaches its limit, `exSeqCompact` collects the stamps still in
 * use, picks the numbers where a new one must begin, and rewrites run entries, pending erases,
 * object trailers and the deferred range together. All of these must change in one go, because
 * they are compared with each other. The module saves the counter and the dead numbers with the
 * run, the latter as ranges in a state slot.
 */
#include "engine/erasing/display_sequence.h"

#include <algorithm>
#include <bitset>
#include <map>

#include "core/alerts/alerts.h"
#include "engine/kernel/branch_records.h"
#include "engine/kernel/call_stack.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/runtime_object.h"
#include "engine/state/state_slots.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

// Matches what `save` writes: 2 bytes of counter, 2 of slot, 4 of zero and 4 of length.
constexpr size_t kDescriptorSize = 12;
/// From this many stamps on, those with no display between them are given one number.
constexpr size_t kCrowded = 256;
// Up to 505 boundaries are accepted. The counter then stands at 506 at most, which leaves at least
// 506 to 510 to give out before the next renumbering.
constexpr size_t kTooManyBoundaries = 506;
constexpr int kAdvertisedLimit = 500;

using SequenceSet = std::bitset<kMaxSequence + 1>;

struct Sequences {
    // The next number to be given, so the newest one in use is one less.
    int counter = 1;
    SequenceSet dead;
    std::optional<SequenceRange> deferred;
    StateSlot slot{};
};

Sequences sequences;
bool limitWasReported = false;

/// The stamps that are in use. True for one that opens a range: what follows it belongs to its branches.
using Stamps = std::map<int, bool>;

/// Any other icon with branches is stamped anew before its range is asked for.
bool mayStillEraseItsRange(IconId icon) {
    if (!iconHasChildLists(icon)) return false;
    if (exBranch(icon).pendingEraseBits != 0 || iconIsWithin(exCurrentIcon(), icon)) return true;
    for (int depth = 0; depth < exCallDepth(); ++depth) {
        if (iconIsWithin(exCallFrame(depth).caller, icon)) return true;
    }
    return false;
}

/// Drops the dead ones on the way.
Stamps collectLiveStamps(const std::vector<IconId>& icons) {
    Stamps stamps;
    for (const IconId icon : icons) {
        // Dead stamps are set to 0 in the run entry itself. `renumber` clears the dead set, and a
        // dead number left in an entry would come back to life as a new one.
        const int stamp = exRunEntry(icon).sequence = exIconLayerSeq(icon);
        if (stamp != 0) stamps[stamp] |= mayStillEraseItsRange(icon);
    }
    exForEachBranch([&](IconId, BranchRecord& record) {
        std::erase_if(record.pendingErases, [](PendingErase erase) { return exSeqIsDead(erase.sequence); });
        for (const PendingErase erase : record.pendingErases) stamps.try_emplace(erase.sequence);
    });
    if (sequences.deferred) {
        stamps.try_emplace(sequences.deferred->first);
        // The end of the range is marked as opening one, so that a boundary falls right behind it
        // and later displays stay out of it.
        stamps[sequences.deferred->last] = true;
    }
    return stamps;
}

/// The numbers at which a new number begins, in order.
std::vector<int> findBoundaries(const Stamps& stamps) {
    std::vector<int> shown;
    exForEachObject([&](DisplayObject&, EngineTrailer& trailer) { shown.push_back(trailer.sequence); });
    const auto anyShownIn = [&](int first, int end) {
        return std::ranges::any_of(shown, [=](int sequence) { return sequence >= first && sequence < end; });
    };

    std::vector<int> boundaries;
    const auto add = [&](int number) {
        // Keeps the list strictly rising: if stamp 4 opens a range and 5 is a stamp too, 5 is
        // offered twice and added once.
        if (boundaries.empty() || boundaries.back() < number) boundaries.push_back(number);
    };
    for (const auto& [stamp, opensRange] : stamps) {
        if (boundaries.empty() || stamps.size() < kCrowded || anyShownIn(boundaries.back(), stamp))
            add(stamp);
        // Numbers behind the stamp must stay distinct from it, because an icon's branches are
        // erased from its own number plus one.
        if (opensRange) add(stamp + 1);
    }
    return boundaries;
}

void renumber(const std::vector<IconId>& icons, const std::vector<int>& boundaries) {
    const auto update = [&](auto& number) {
        // The new number is the count of boundaries at or below the old one. With boundaries 3, 7
        // and 12, the numbers 7 to 11 become 2 and 12 becomes 3, while 0 stays 0.
        number = std::ranges::upper_bound(boundaries, int(number)) - boundaries.begin();
    };
    for (const IconId icon : icons) update(exRunEntry(icon).sequence);
    exForEachBranch([&](IconId, BranchRecord& record) {
        for (PendingErase& erase : record.pendingErases) update(erase.sequence);
    });
    exForEachObject([&](DisplayObject&, EngineTrailer& trailer) { update(trailer.sequence); });
    if (sequences.deferred) {
        update(sequences.deferred->first);
        update(sequences.deferred->last);
    }
    sequences.counter = int(boundaries.size()) + 1;
    sequences.dead.reset();
}

// Writes each run of dead numbers as a pair: 3, 4, 5 and 9 become (3, 5) and (9, 9).
Bytes storedDeadRanges() {
    ByteWriter out;
    for (int first = 1; first <= kMaxSequence; ++first) {
        if (!sequences.dead[first]) continue;
        int last = first;
        while (last < kMaxSequence && sequences.dead[last + 1]) ++last;
        out.i16(first).i16(last);
        first = last;
    }
    return out.take();
}

class SequenceModule : public RuntimeModule {
public:
    Error initialise(bool) override {
        release();
        return Error::None;
    }

    size_t descriptorSize() const override { return kDescriptorSize; }

    Error save(ByteWriter& descriptor) override {
        const Bytes ranges = storedDeadRanges();
        const Error error = exSlotStore(sequences.slot, ranges);
        descriptor.i16(sequences.counter).u16(raw(sequences.slot)).u32(0).i32(ranges.size());
        return error;
    }

    Error restore(ByteReader& descriptor) override {
        release();
        // Must be set before the ranges are read, because `exSeqKill` cuts each of them off at the
        // newest number given.
        sequences.counter = descriptor.i16();
        sequences.slot = StateSlot(descriptor.u16());
        const Result<Bytes> ranges = exSlotGet(sequences.slot);
        if (!ranges || ranges->size() != descriptor.skip(sizeof(uint32_t)).u32()) return kUnusableState;
        if (sequences.counter < 1 || sequences.counter > kMaxSequence) return kUnusableState;

        ByteReader in(*ranges);
        while (!in.atEnd()) {
            const SequenceRange range{in.i16(), in.i16()};
            if (range.first < 1 || range.last < range.first || range.last > kMaxSequence)
                return kUnusableState;
            exSeqKill(range.first, range.last);
        }
        return Error::None;
    }

    // Forgets the slot without deleting what it holds; `stop` deletes it first.
    void release() override { sequences = {}; }

    void stop() override {
        exSlotDelete(sequences.slot);
        release();
    }
};

}  // namespace

RuntimeModule& sequenceModule() {
    static SequenceModule module;
    return module;
}

int exSeqCounter() { return sequences.counter; }

int exNextLayerSeq() {
    if (sequences.counter == kMaxSequence) exSeqCompact();
    // If renumbering could not make room, the counter stays at the maximum and further stamps
    // share that number.
    return sequences.counter < kMaxSequence ? sequences.counter++ : kMaxSequence;
}

void exStampIcon(IconId icon) {
    // Taken before the entry is written, since a renumbering on the way rewrites this icon's entry
    // as well.
    const int sequence = exNextLayerSeq();
    exRunEntry(icon).sequence = sequence;
}

// With the counter at 8, a range from 5 to 0 kills 5 to 7, while one from 8 to 0 is empty and
// answers false.
bool exSeqKill(int first, int last) {
    // A number that is yet to be given must not be born dead.
    const int newest = sequences.counter - 1;
    last = last == 0 ? newest : std::min(last, newest);
    for (int number = std::max(first, 1); number <= last; ++number) sequences.dead.set(number);
    return first <= last;
}

// Numbers out of range count as dead, and are sorted out before they can index the bit set.
bool exSeqIsDead(int sequence) { return sequence < 1 || sequence > kMaxSequence || sequences.dead[sequence]; }

int exIconLayerSeq(IconId icon) {
    const int sequence = exRunEntry(icon).sequence;
    return exSeqIsDead(sequence) ? 0 : sequence;
}

std::optional<SequenceRange>& exSeqDeferredRange() { return sequences.deferred; }

void exSeqCompact() {
    const std::vector<IconId> icons = iconsOfFile(kCourseFile);
    const std::vector<int> boundaries = findBoundaries(collectLiveStamps(icons));
    // With too many boundaries the numbers stay as they are, and the alert is shown only the first
    // time.
    if (boundaries.size() < kTooManyBoundaries) return renumber(icons, boundaries);
    if (!std::exchange(limitWasReported, true)) alertShow(Alert::TooManyDisplayObjects, kAdvertisedLimit);
}

}  // namespace loom
