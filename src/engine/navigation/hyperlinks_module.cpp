// What a saved run keeps of the search: the found pages, and the places of the navigation windows.
#include "engine/kernel/stored_state.h"
#include "engine/navigation/navigation_windows.h"
#include "engine/navigation/page_search.h"
#include "engine/run/runtime_module.h"
#include "engine/state/state_slots.h"
#include "storage/document/course.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_types.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

// Each window's place takes 16 bytes and the fields after the places take 22, so 70 bytes hold
// three places.
constexpr size_t kDescriptorSize = 70;
constexpr Rect kSoundPlaces{INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};

struct HyperlinkState {
    // An empty rectangle means that this run has no place of its own for that window.
    std::array<Rect, kNavigationWindows.size()> places{};
    StateSlot slot = StateSlot::None;
} hyperlinks;

// Needs the navigation dialogs to have consecutive numbers, and their property tags to follow in
// the same order.
int indexOf(DialogId dialog) { return raw(dialog) - raw(kNavigationWindows.front()); }
PropertyTag placeTagOf(DialogId dialog) { return PropertyTag::NavDialog100Rect + indexOf(dialog); }

// 22 bytes: page, icon, i16 text number, the first and the last position of the match, and four unused.
Bytes writeFoundPages() {
    ByteWriter out;
    for (const FoundPage& entry : exFoundPages()) {
        writeCourseIcon(out, entry.page);
        writeCourseIcon(out, entry.icon);
        // The range's end is one past the match, but the last position is stored: 5 to 8 is
        // written as 5 and 7.
        out.i16(entry.textNumber).i32(entry.range.start).i32(entry.range.end - 1).zeros(4);
    }
    return out.take();
}

bool readFoundPages(ByteView saved) {
    for (ByteReader in(saved); !in.atEnd(); in.skip(4)) {
        FoundPage entry{readCourseIcon(in), readCourseIcon(in), in.i16()};
        const int first = in.i32(), last = in.i32();
        // An empty match is stored with its last position one before the first, as 5 and 4, so
        // that much is allowed. The upper limit also keeps `last + 1` from overflowing.
        if (!in.ok() || first < 0 || last < first - 1 || last > kMaxTextLength) return false;
        entry.range = {first, last + 1};
        exFoundPageAdd(entry);
    }
    return true;
}

class HyperlinksModule : public RuntimeModule {
public:
    size_t descriptorSize() const override { return kDescriptorSize; }

    Error save(ByteWriter& descriptor) override {
        const Bytes block = writeFoundPages();
        // With nothing found the slot is deleted, and the descriptor gets a block size of 0.
        if (block.empty()) exSlotDelete(hyperlinks.slot);
        const Error error = block.empty() ? Error::None : exSlotStore(hyperlinks.slot, block);
        for (const Rect& place : hyperlinks.places)
            descriptor.i32(place.left).i32(place.top).i32(place.right).i32(place.bottom);
        // Restore reads the fields by their distance, so their sizes and order must stay as they
        // are.
        descriptor.zeros(4).u32(block.size()).i32(exSearchMatchCount()).u16(raw(hyperlinks.slot));
        descriptor.zeros(4).i32(exHighlightIsOn());
        return error;
    }

    Error restore(ByteReader& in) override {
        for (Rect& place : hyperlinks.places) {
            place = {in.i32(), in.i32(), in.i32(), in.i32()};
            // Normalised first, so that a rectangle with exchanged corners is judged by the area
            // it covers.
            if (!kSoundPlaces.contains(place.normalized())) return kUnusableState;
        }
        // Skips the four zeros, the block's size and the number of matches.
        hyperlinks.slot = StateSlot(in.skip(12).u16());
        if (hyperlinks.slot == StateSlot::None) return Error::None;
        const Result<Bytes> block = exSlotGet(hyperlinks.slot);
        // Pages are read before highlighting is switched on, because the marks are worked out from
        // them.
        if (!block || !readFoundPages(*block)) return kUnusableState;
        // The saved flag is only a wish: exHighlightOn still asks whether the course wants
        // highlighting.
        if (in.skip(4).i32() != 0) exHighlightOn();
        return Error::None;
    }

    void release() override {
        // The search and the windows that show its results end before the list is emptied.
        pause();
        exFoundPagesReset();
        exSearchPercentSet(0);
        hyperlinks = {};
    }

    void stop() override {
        // Deleted before release(), which forgets the slot's number. Release alone leaves the
        // stored block in place.
        exSlotDelete(hyperlinks.slot);
        release();
    }

    void pause() override {
        exSearchEnd();
        exCloseNavigationWindows();
    }

    void authoringChanged(const AuthoringChange& change) override {
        // Entries may name icons that are gone, so the whole list is dropped.
        if (change.kind == AuthoringChange::Kind::IconsRemoved) exFoundPagesReset();
    }
};

}  // namespace

std::optional<Rect> exNavDialogRectGet(DialogId dialog) {
    // A place from this run goes before the one kept in the course.
    if (const Rect& place = hyperlinks.places.at(indexOf(dialog)); !place.empty()) return place;
    return wndptReadIconRect(topIcon(kCourseFile), placeTagOf(dialog), PlaceOrigin::Screen);
}

void exNavDialogRectSet(DialogId dialog, const Rect& rect) {
    // An empty rectangle clears the place here and deletes the course's property too, so both
    // sources are empty afterwards.
    hyperlinks.places.at(indexOf(dialog)) = rect;
    // A place that the course cannot keep still holds for this run.
    const IconId top = topIcon(kCourseFile);
    (void)(rect.empty() ? iconPropDelete(top, placeTagOf(dialog))
                        : wndptWriteIconRect(top, placeTagOf(dialog), rect, PlaceOrigin::Screen));
}

RuntimeModule& hyperlinksModule() {
    // Made at the first call. The places and the slot live in `hyperlinks` and not in this object.
    static HyperlinksModule module;
    return module;
}

}  // namespace loom
