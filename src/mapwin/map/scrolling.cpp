/*
 * Moves the content of map windows in whole units of 16 by 8 pixels. The bars count units from 0,
 * while the window's state holds a pixel offset that is zero or negative, and the helpers here
 * convert between the two. Messages, jumps to an icon and layout updates work out a wanted
 * position and hand it to scrollTo, which clamps it, moves the bars and sets the offset.
 */
#include "mapwin/map/scrolling.h"

#include "mapwin/map/layout.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/map/window_state.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "platform/windows/scroll_bars.h"
#include "platform/windows/window.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/file_slot.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr Size kScrollUnit{16, 8};
constexpr int kUnitsPerWheelNotch = 6;
// The page covers both positions, 0 and 1, so Windows has nothing to scroll and hides the bar.
constexpr ScrollRange kNothingToScroll{.maximum = 1, .page = 2};

bool showsScrollBars() { return iconGetInfo(topIcon(kCourseFile), sel::kMapScrollBars); }

int unitsCovering(int pixels, int unit) { return (pixels + unit - 1) / unit; }

ScrollRange rangeOf(const MapWindowState& state, ScrollAxis axis) {
    const Size client = clientRect(state.window).size();
    const auto along = axis == ScrollAxis::Horizontal ? &Size::width : &Size::height;
    const int page = std::max(1, client.*along / kScrollUnit.*along);
    // Rounded up, so that the last position reaches the end of the content. With a client height
    // of 100 and a content of 150, page is 100 / 8 = 12, hidden is (50 + 7) / 8 = 7 and maximum is
    // 18, which leaves 18 - 12 + 1 = 7 as the furthest position.
    const int hidden = unitsCovering(std::max(0, state.content.*along - client.*along), kScrollUnit.*along);
    return {.maximum = page + hidden - 1, .page = page};
}

Point positionOf(const MapWindowState& state) {
    return {-state.offset.x / kScrollUnit.width, -state.offset.y / kScrollUnit.height};
}

/// In units, and no further than the flowline goes.
void scrollTo(MapWindowState& state, Point position) {
    // The limits come from the measured content, not from the bars, so they also hold while the
    // bars are hidden.
    position.x = std::clamp(position.x, 0, rangeOf(state, ScrollAxis::Horizontal).lastPosition());
    position.y = std::clamp(position.y, 0, rangeOf(state, ScrollAxis::Vertical).lastPosition());
    setWindowScrollPosition(state.window, ScrollAxis::Horizontal, position.x);
    setWindowScrollPosition(state.window, ScrollAxis::Vertical, position.y);
    if (position == positionOf(state)) return;
    state.offset = {-position.x * kScrollUnit.width, -position.y * kScrollUnit.height};
    invalidateWindow(state.window, false);
}

// The result may lie outside the range, because scrollTo clamps it.
int positionAfter(const Message& scroll, int position, const ScrollRange& range) {
    switch (scroll.scrollAction()) {
    case ScrollAction::LineUp: return position - 1;
    case ScrollAction::LineDown: return position + 1;
    case ScrollAction::PageUp: return position - range.page;
    case ScrollAction::PageDown: return position + range.page;
    case ScrollAction::ThumbPosition:
    case ScrollAction::ThumbTrack: return scroll.scrollPosition();
    case ScrollAction::Top: return 0;
    case ScrollAction::Bottom: return range.lastPosition();
    default: return position;
    }
}

}  // namespace

void mapUpdateScrollBars(Window window) {
    MapWindowState* state = windowData<MapWindowState>(window);
    // Returning here leaves layoutChanged as it is, so a pending update waits for a later paint.
    if (!state || isWindowMinimized(window)) return;
    state->content = mapContentSize(state->map);
    // The room that one bar takes may call for the other.
    for (ScrollAxis axis : {ScrollAxis::Vertical, ScrollAxis::Horizontal, ScrollAxis::Vertical})
        setWindowScrollRange(window, axis, showsScrollBars() ? rangeOf(*state, axis) : kNothingToScroll);
    // Pulls the offset back when the content has shrunk or the window has grown.
    scrollTo(*state, positionOf(*state));
    state->layoutChanged = false;
}

void mapScroll(const Message& message) {
    MapWindowState* state = windowData<MapWindowState>(message.window);
    // A refused title keeps its editor open, and then the map does not scroll.
    if (!state || !mapEndTitleEdits()) return;
    Point position = positionOf(*state);
    if (message.id == Msg::MouseWheel) {
        // A touch pad sends fractions of a notch.
        const int turned = state->wheelRest + message.wheelDelta() * kUnitsPerWheelNotch;
        // With the Windows notch of 120, a delta of 50 gives 300, so 2 units now and a rest of 60.
        // The next 50 gives 360, so 3 units and no rest.
        state->wheelRest = turned % kWheelNotch;
        position.y -= turned / kWheelNotch;
    } else if (message.id == Msg::HorizontalScroll) {
        position.x = positionAfter(message, position.x, rangeOf(*state, ScrollAxis::Horizontal));
    } else {
        position.y = positionAfter(message, position.y, rangeOf(*state, ScrollAxis::Vertical));
    }
    scrollTo(*state, position);
}

void mapScrollToIcon(IconId icon) {
    MapWindowState* state = mapWindowState(iconFlowOwnerOf(icon));
    if (!state) return;
    // scrollTo clamps by the stored content size, which must be current before an icon that has
    // just been added can be reached.
    if (state->layoutChanged) mapUpdateScrollBars(state->window);
    const MapRow row = mapRowOf(icon);
    const Rect pane = mapListRect(state->map, mapListOfIcon(icon));
    // Besides the hidden part of the row, this adds kLineTop as a margin to the pane's edge.
    const int above = pane.top + flowline::kLineTop - row.start;
    const int below = row.end + flowline::kLineTop - pane.bottom;

    Point position = positionOf(*state);
    if (row.start < pane.top) {
        position.y -= unitsCovering(above, kScrollUnit.height);
    } else if (row.end > pane.bottom) {
        position.y += unitsCovering(below, kScrollUnit.height);
    }
    scrollTo(*state, position);
}

void mapToggleScrollBars() {
    iconSetInfo(topIcon(kCourseFile), sel::kMapScrollBars, !showsScrollBars());
    fileSetModified(kCourseFile);
    for (const WindowEntry& entry : wndEntries()) {
        if (MapWindowState* state = windowData<MapWindowState>(entry.window)) scrollTo(*state, {});
        mapUpdateScrollBars(entry.window);
    }
}

}  // namespace loom
