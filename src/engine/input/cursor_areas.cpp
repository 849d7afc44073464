/*
 * Chooses the cursor for what lies under the pointer and matches responses that react to the
 * pointer entering their area. A pointer update first picks the cursor, which also finds the
 * topmost object, and then passes that object to the matching step. Both steps search one ordered
 * list of areas, which is saved with the run. The response matched last is held until the pointer
 * leaves it, so resting there does not match it again.
 */
#include "engine/input/cursor_areas.h"

#include <algorithm>
#include <map>

#include "core/input/input_queries.h"
#include "engine/controls/runtime_buttons.h"
#include "engine/erasing/erase_options.h"
#include "engine/kernel/stored_state.h"
#include "engine/objects/movie_object.h"
#include "engine/objects/runtime_text.h"
#include "engine/responses/interaction.h"
#include "engine/responses/response_areas.h"
#include "engine/responses/response_options.h"
#include "engine/responses/stored_module.h"
#include "engine/run/run.h"
#include "graphics/screen/presentation_screen.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/cursors/cursors.h"
#include "toolkit/cursors/custom_cursors.h"

namespace loom {
namespace {

constexpr size_t kDescriptorSize = 24;

// Both flags must be true for a search to consider the area. They are switched separately, and
// adding a response that is already listed turns on only the enabled one.
struct CursorArea {
    IconId response;
    bool enabled = true;
    bool active = true;
};

/// A response under the pointer, and for a Hot Object which of its objects.
struct Pointed {
    IconId response{};
    IconObjectRef object{};

    // The object takes part in the comparison, so moving from one object to another of the same
    // Hot Object response counts as leaving and can match again.
    friend bool operator==(const Pointed&, const Pointed&) = default;
};

struct CursorState {
    std::vector<CursorArea> areas;
    std::map<IconId, Rect> computedAreas;
    Pointed held;  ///< It was matched, and the pointer has not left it since.
    // Set by exCursorMatchArm for the held response; when the pointer then leaves, the held
    // interaction is released.
    bool armed = false;
} cursors;

// The pointer is good only until the list next grows or shrinks.
CursorArea* findArea(IconId response) {
    const auto found = std::ranges::find(cursors.areas, response, &CursorArea::response);
    return found != cursors.areas.end() ? &*found : nullptr;
}

bool hasOwnCursor(IconId response) { return cursIconCursor(response) != CursorRef(); }

/// A Hot Object counts only where nothing covers it.
Pointed pointedAt(IconId response, Point point, IconObjectRef topmost) {
    if (iconAttachKind(response) == AttachKind::HotObject) {
        return respListsObject(response, PropertyTag::HotObjects, topmost) ? Pointed{response, topmost}
                                                                           : Pointed();
    }
    return respAreaGet(response).value_or(Rect()).contains(point) ? Pointed{response} : Pointed();
}

/// As with clicks, perpetual responses of other interactions come first.
Pointed searchAreas(bool (*wanted)(IconId), Point point, IconObjectRef topmost) {
    // A copy is reordered, so the stored order stays as it was. With X waiting, areas X1, P1, X2,
    // P2 are tried as P1, P2, X1, X2, and the first hit wins.
    std::vector<CursorArea> areas = cursors.areas;
    const IconId waiting = exWaitingInteraction();
    std::stable_partition(areas.begin(), areas.end(),
                          [waiting](const CursorArea& area) { return iconParent(area.response) != waiting; });
    for (const CursorArea& area : areas) {
        if (!area.enabled || !area.active || !wanted(area.response)) continue;
        if (const Pointed found = pointedAt(area.response, point, topmost); found.response) return found;
    }
    return {};
}

/// Hot text may also react to the pointer.
std::optional<CursorRef> askHotText(DisplayObject* object, Point point) {
    std::optional<CursorRef> cursor;
    exHotTextHoverReset();
    if (object) {
        // Keeps the object alive while its texts are asked, even if one of them causes it to be
        // erased.
        const DisplayObjectPtr alive = object->shared_from_this();
        dispForEachOfKind<RuntimeText>(*object, [&](RuntimeText& text) {
            if (const auto wanted = text.pointerOver(point)) cursor = wanted;
        });
    }
    exHotTextHoverEnd();
    return cursor;
}

void showCursor(CursorRef cursor) {
    if (cursIsHidden()) return;
    // An empty reference means that nobody asked for a cursor, and the saved one is shown.
    if (cursor == CursorRef()) cursor = cursSaved();
    if (cursor != cursCurrent()) cursSetRef(cursor);
}

/// Answers the topmost object at the point.
IconObjectRef chooseCursor(Point point, bool hasMoved) {
    // A movie that keeps the pointer comes first and leaves the cursor alone; then come buttons,
    // hot text and the responses' own cursors. Hot text is asked only after a real move, and its
    // object is looked up again by reference because the buttons' call came in between.
    DisplayObject* object = exObjectAtPoint(point);
    const IconObjectRef topmost = object ? exTrailer(*object)->ref() : IconObjectRef();
    auto* movie = dynamic_cast<MovieObject*>(object);
    if (movie && movie->keepsPointer(point, hasMoved)) return topmost;
    std::optional<CursorRef> cursor = exButtonsPointerOver(object);
    if (hasMoved && !cursor) cursor = askHotText(exFindObject(topmost), point);
    showCursor(cursor ? *cursor : cursIconCursor(searchAreas(hasOwnCursor, point, topmost).response));
    return topmost;
}

// Leaving is handled before the search. A pointer that enters an area matches once, further moves
// inside find the held response and return false, and after leaving, a new entry matches again.
bool matchByCursor(Point point, IconObjectRef topmost) {
    if (cursors.held.response && pointedAt(cursors.held.response, point, topmost) != cursors.held) {
        cursors.held = {};
        if (std::exchange(cursors.armed, false)) exReleaseHeldInteraction();
        exErasePendingAfterReturn();
    }
    const Pointed found = searchAreas(exMatchesByCursor, point, topmost);
    if (!found.response || found == cursors.held) return false;
    // Recorded before the match is made, so an update that arrives during it already finds the
    // response held.
    cursors.held = found;
    if (found.object.icon) exNoteObjectMatched(found.response, found.object.icon);
    exMatchResponse(found.response, true);
    return true;
}

class CursorsModule : public StoredModule {
public:
    CursorsModule() : StoredModule(kDescriptorSize) {}

    Error initialise(bool coldStart) override {
        cursResetCount();
        cursSetSaved({});
        exCursorReset();
        return StoredModule::initialise(coldStart);
    }

    Error restore(ByteReader& descriptor) override {
        const Error error = StoredModule::restore(descriptor);
        // The cursor can be chosen only once the areas have been read back.
        exCursorRecompute();
        return error;
    }

    /// A resumed run has its areas before it has a window to choose the cursor in.
    void windowShown() override { exCursorRecompute(); }

    void pause() override { exCursorReset(); }
    void resume() override { exCursorRecompute(); }

private:
    // Drops the computed areas, the held response and its armed state along with the list.
    void clear() override { cursors = {}; }

    // The computed areas are not saved: they are computed again when they are needed.

    void write(ByteWriter& out) override {
        out.u16(cursors.areas.size());
        for (const CursorArea& area : cursors.areas) {
            writeCourseIcon(out, area.response);
            out.u8(area.enabled).u8(area.active);
        }
    }

    void read(ByteReader& in) override {
        // Braces evaluate from left to right, so the icon, enabled and active are read in the
        // order that write puts them out; a plain function call would not guarantee this.
        readCounted(in, [&] { cursors.areas.push_back({readCourseIcon(in), in.u8() != 0, in.u8() != 0}); });
    }
};

}  // namespace

RuntimeModule& cursorsModule() {
    static CursorsModule module;
    return module;
}

// A response with neither its own cursor nor matching by cursor gets no area. The others go in
// behind the earlier responses already listed: with two of those, the new area takes index 2.
void exCursorAreaAdd(IconId response) {
    if (exCursorAreaHas(response)) return exCursorAreaEnable(response, true);
    if (!hasOwnCursor(response) && !exMatchesByCursor(response)) return;
    cursors.areas.insert(cursors.areas.begin() + respCountEarlier(response, exCursorAreaHas), {response});
}

bool exCursorAreaHas(IconId response) { return findArea(response) != nullptr; }

void exCursorAreaRemove(IconId response) {
    const bool removed =
        std::erase_if(cursors.areas, [=](const CursorArea& area) { return area.response == response; });
    // A response without its own cursor cannot have supplied the one on show, so nothing is chosen
    // again.
    if (removed && hasOwnCursor(response)) exCursorRecompute();
}

// The cursor is not chosen again here; the change shows at the next update or recompute.
void exCursorAreaEnable(IconId response, bool on) {
    if (CursorArea* area = findArea(response)) area->enabled = on;
}

void exCursorAreaActive(IconId response, bool on) {
    if (CursorArea* area = findArea(response)) area->active = on;
}

void exAreaRectSet(IconId response, const Rect& area) { cursors.computedAreas[response] = area; }

std::optional<Rect> exAreaRectGet(IconId response) {
    const auto found = cursors.computedAreas.find(response);
    return found != cursors.computedAreas.end() ? std::optional(found->second) : std::nullopt;
}

void exAreaRectRemove(IconId response) { cursors.computedAreas.erase(response); }

// True only when this update matched a response; a paused run changes neither cursor nor match.
bool exCursorUpdate(Point point) { return !exIsPaused() && matchByCursor(point, chooseCursor(point, true)); }

// Passes no movement, so hot text is not asked, and makes no match. It does nothing without a
// window or while paused, which is why pausing resets the cursor instead.
void exCursorRecompute() {
    if (!exIsPaused() && screenWindow()) chooseCursor(exMousePos(), false);
}

void exCursorReset() { cursRestore(); }

Point exMousePos() { return screenPointToLogical(utilCursorPos(screenWindow())); }

// A response that wants a double click is left out even when it is also set to match by cursor.
bool exMatchesByCursor(IconId response) {
    const AttachKind type = iconAttachKind(response);
    return (type == AttachKind::HotSpot || type == AttachKind::HotObject) &&
           iconGetInfo(response, sel::kMatchCursorInArea) && !iconGetInfo(response, sel::kMatchDoubleClick);
}

// Assigns the result of the comparison and returns it, so asking for a response other than the
// held one disarms.
bool exCursorMatchArm(IconId response) { return cursors.armed = response == cursors.held.response; }

}  // namespace loom
