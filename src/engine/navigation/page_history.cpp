/*
 * Keeps the visited pages in one list, with a cursor for going back that moves without removing
 * entries. A new visit puts the cursor on the newest page, and each step back lowers it by one.
 * The module saves the list as a block in a state slot and the counters in a descriptor, and
 * restores both. Functions that change the list on a visit leave it to their caller to raise the
 * events, but a purge raises them itself.
 */
#include "engine/navigation/page_history.h"

#include "engine/kernel/stored_state.h"
#include "engine/run/runtime_module.h"
#include "engine/state/state_slots.h"
#include "engine/tracking/live_expressions.h"

namespace loom {
namespace {

// Four zero bytes, four numbers of 4 bytes and a slot of 2 bytes make 22, so save() and restore()
// must change together with this.
constexpr size_t kDescriptorSize = 22;
constexpr size_t kBlockSize = kHistoryCapacity * sizeof(uint32_t);

struct PageHistory {
    std::vector<IconId> pages;  ///< The oldest first.
    int backCursor = 0;         ///< The index from which going back starts.
    StateSlot slot = StateSlot::None;

    int count() const { return int(pages.size()); }
    IconId at(int index) const { return index >= 0 && index < count() ? pages[index] : IconId(); }
} history;

class HistoryModule : public RuntimeModule {
public:
    size_t descriptorSize() const override { return kDescriptorSize; }

    Error save(ByteWriter& descriptor) override {
        ByteWriter block;
        // The block has kHistoryCapacity entries however many pages there are; at() gives null ids
        // for the rest.
        for (int index = 0; index < kHistoryCapacity; ++index) writeCourseIcon(block, history.at(index));
        const Error error = exSlotStore(history.slot, block.take());
        descriptor.zeros(4).u32(kBlockSize).i32(history.count()).i32(kHistoryCapacity);
        descriptor.i32(history.backCursor).u16(raw(history.slot));
        return error;
    }

    Error restore(ByteReader& descriptor) override {
        const int count = descriptor.skip(8).i32();
        // Initializers in braces are evaluated from left to right, so the cursor is read before
        // the slot, as save() wrote them.
        history = {.backCursor = descriptor.skip(4).i32(), .slot = StateSlot(descriptor.u16())};
        const Result<Bytes> block = exSlotGet(history.slot);
        if (!block || count < 0 || count > kHistoryCapacity || history.backCursor > count)
            return kUnusableState;
        ByteReader in(*block);
        while (history.count() < count) history.pages.push_back(readCourseIcon(in));
        return in.ok() ? Error::None : kUnusableState;
    }

    void release() override { history = {}; }

    void stop() override {
        // The slot must be deleted first, because release() resets it to None.
        exSlotDelete(history.slot);
        release();
    }

    void authoringChanged(const AuthoringChange& change) override {
        if (change.kind == AuthoringChange::Kind::IconsRemoved) exHistoryPurge();
    }
};

}  // namespace

bool exHistoryAdd(IconId page) {
    const bool isNew = exHistoryGet(1) != page;
    if (isNew) history.pages.push_back(page);
    // The 101st page pushes out the oldest, before the cursor is set from the count.
    if (history.count() > kHistoryCapacity) history.pages.erase(history.pages.begin());
    history.backCursor = history.count() - 1;
    return isNew;
}

// The cursor is lowered before reading: with A, B, C it stands at 2, so the first call gives B,
// the second A, and the third the null id, without moving.
IconId exHistoryBack() { return history.backCursor > 0 ? history.at(--history.backCursor) : IconId(); }

IconId exHistoryGet(int n) { return n >= 1 ? history.at(history.count() - n) : IconId(); }

// Only the pages and the cursor are reset; the slot stays, unlike in release().
void exHistoryPurge() {
    history.pages.clear();
    history.backCursor = 0;
    exHistoryChanged();
}

void exHistoryChanged() {
    exRaiseEvent(RuntimeEvent::PageHistory);
    exRaiseEvent(SysFn::PageHistoryID);
    exRaiseEvent(SysFn::PageHistoryTitle);
}

RuntimeModule& historyModule() {
    static HistoryModule module;
    return module;
}

}  // namespace loom
