#include "toolkit/dialog/dialog_placement.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/windows/screen.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

constexpr int kWorkspaceMargin = 4;

struct DlgPlacement {
    Point corner;  ///< In the main window's client area, also for a floating dialog.
    Size size;
    int tab = 0;
    Size firstSize;
    std::optional<Size> altSize;
};

std::map<DialogId, DlgPlacement> placements;

DlgPlacement* placementOf(Window dialog) {
    const auto handler = dlgHandlerOf(dialog);
    const auto found = handler ? placements.find(handler->dialogId()) : placements.end();
    return found == placements.end() ? nullptr : &found->second;
}

Size sizeOf(Window dialog) { return windowRect(dialog).size(); }

bool overlapsAny(const Rect& rect, std::span<const Rect> others) {
    return std::ranges::any_of(others, [&](const Rect& other) { return rect.intersects(other); });
}

/// The places left of, right of, above and below each of `keepClear`, with a gap between and as near to
/// `rect` as `room` allows; the nearest of those that lie in `room` and overlap none of them.
std::optional<Rect> nearestPlaceBeside(const Rect& rect, std::span<const Rect> keepClear, const Rect& room,
                                       int gap) {
    const auto within = [](int value, int low, int high) { return std::max(low, std::min(value, high)); };
    const int x = within(rect.left, room.left, room.right - rect.width());
    const int y = within(rect.top, room.top, room.bottom - rect.height());
    std::vector<Point> corners;
    for (const Rect& other : keepClear) {
        corners.insert(corners.end(), {{other.left - gap - rect.width(), y},
                                       {other.right + gap, y},
                                       {x, other.top - gap - rect.height()},
                                       {x, other.bottom + gap}});
    }
    std::optional<Rect> best;
    int64_t bestDistance = 0;
    for (const Point corner : corners) {
        const Rect place = rect.movedTo(corner);
        if (!room.contains(place) || overlapsAny(place, keepClear)) continue;
        const Point by = corner - rect.topLeft();
        const int64_t distance = int64_t(by.x) * by.x + int64_t(by.y) * by.y;
        if (best && distance >= bestDistance) continue;
        best = place;
        bestDistance = distance;
    }
    return best;
}

}  // namespace

Rect dlgMainRectOf(Window window) { return mapWindowRect({}, wndMainWindow(), windowRect(window)); }

void dlgMoveInMain(Window window, Point corner) {
    moveWindow(window, mapWindowPoint(wndMainWindow(), parentWindow(window), corner));
}

Rect dlgPlaceTopRight(const Rect& rect) {
    const Rect workspace = wndWorkspaceRect();
    return rect.movedTo(
        {workspace.right - kWorkspaceMargin - rect.width(), workspace.top + kWorkspaceMargin});
}

bool dlgMoveClearOf(Window dialog, std::span<const Rect> keepClear) {
    const Rect now = dlgMainRectOf(dialog);
    if (!overlapsAny(now, keepClear)) return true;
    const Rect screen = mapWindowRect({}, wndMainWindow(), nearestMonitor(wndMainWindow()).workArea);
    const Rect room = wndWorkspaceRect().intersected(screen);
    std::optional<Rect> place = nearestPlaceBeside(now, keepClear, room, kWorkspaceMargin);
    if (!place) place = nearestPlaceBeside(now, keepClear, room, 0);
    if (place) dlgMoveInMain(dialog, place->topLeft());
    return place.has_value();
}

int dlgApplyPlacement(Window dialog) {
    const auto handler = dlgHandlerOf(dialog);
    if (!handler) return 0;
    const Rect now = dlgMainRectOf(dialog);
    const int tab = dlgCurrentTab(dialog);
    DlgPlacement& record =
        placements.try_emplace(handler->dialogId(), DlgPlacement{now.topLeft(), now.size(), tab, now.size()})
            .first->second;
    const DlgPlacement wanted = record;

    // The size comes first, since it decides whether the dialog fits at its old place.
    if (wanted.size != now.size()) {
        record.size = now.size();
        resizeWindow(dialog, wanted.size);
        record.size = sizeOf(dialog);
    }
    if (wanted.corner != now.topLeft() || wanted.size != now.size()) handler->onPlaceAt(wanted.corner);
    if (tab != 0 && wanted.tab != 0 && wanted.tab != tab) handler->onSwitchTab(tab, wanted.tab);
    return dlgCurrentTab(dialog);
}

void dlgRememberPosition(Window dialog) {
    if (DlgPlacement* record = placementOf(dialog)) record->corner = dlgMainRectOf(dialog).topLeft();
}

void dlgRememberSize(Window dialog) {
    if (DlgPlacement* record = placementOf(dialog)) {
        record->size = sizeOf(dialog);
        record->altSize.reset();
    }
}

void dlgRememberAltSize(Window dialog) {
    if (DlgPlacement* record = placementOf(dialog)) record->altSize = sizeOf(dialog);
}

void dlgRememberTab(Window dialog) {
    if (DlgPlacement* record = placementOf(dialog)) record->tab = dlgCurrentTab(dialog);
}

void dlgRememberPlacement(Window dialog) {
    dlgRememberPosition(dialog);
    dlgRememberSize(dialog);
    dlgRememberTab(dialog);
}

Size dlgSizeChange(Window dialog) {
    const DlgPlacement* record = placementOf(dialog);
    if (!record) return {};
    const Size remembered = record->altSize.value_or(record->size);
    return {sizeOf(dialog).width - remembered.width, sizeOf(dialog).height - remembered.height};
}

std::optional<Size> dlgFirstSize(Window dialog) {
    const DlgPlacement* record = placementOf(dialog);
    return record ? std::optional(record->firstSize) : std::nullopt;
}

void dlgForgetPlacements() { placements.clear(); }

}  // namespace loom
