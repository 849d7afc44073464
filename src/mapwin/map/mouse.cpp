/*
 * Turns mouse events in a map window into selecting, opening, dragging and moving the paste hand.
 * A press is hit-tested and may begin a gesture, which `press` holds until the release or a
 * cancel; moves can turn it into a rubber band or hand it over to an icon drag. Just one gesture
 * runs at a time. Ending it clears the gesture and the marquee but keeps the starting event and
 * the icon, which later steps still read.
 */
#include "mapwin/map/mouse.h"

#include "graphics/shapes/marquee.h"
#include "mapwin/library/library_editor.h"
#include "mapwin/map/branch_scroll_bar.h"
#include "mapwin/map/hit_test.h"
#include "mapwin/map/icon_edits.h"
#include "mapwin/map/icon_navigation.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/mark_placement.h"
#include "mapwin/map/open_icon.h"
#include "mapwin/map/painting.h"
#include "mapwin/map/preview.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/palette/icon_drag.h"
#include "platform/controls/tool_tip.h"
#include "platform/windows/focus.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/menus/map_popups.h"
#include "toolkit/windows/child_windows.h"

namespace loom {
namespace {

// Compared with the squared distance, so no root is needed: a move by 3 and 1 gives 10 and is a
// drag, while 2 and 2 gives 8 and is still a click.
constexpr int kDragThresholdSquared = 10;

enum class Gesture : uint8_t { None, OnIcon, OnNothing, RubberBand, OnDivider, RightButton };

struct Press {
    Gesture gesture = Gesture::None;
    MouseEventRecord start;
    IconId icon;
    int dividerAtStart = 0;
    std::optional<Marquee> marquee;
} press;

void beginGesture(Gesture gesture, const MouseEventRecord& event, IconId icon = {}) {
    // With the capture, moves and the release still arrive when the pointer leaves the window.
    setMouseCapture(event.window);
    press.gesture = gesture;
    press.start = event;
    press.icon = icon;
}

KeyModifiers keysOf(const MouseEventRecord& event) {
    KeyModifiers keys;
    keys.set(KeyModifier::Shift, event.shift);
    keys.set(KeyModifier::Control, event.ctrl);
    keys.set(KeyModifier::Alt, event.alt);
    return keys;
}

void open(IconId icon, IconView view, const MouseEventRecord& event) {
    mapOpenIcon(icon, view, keysOf(event));
    mapEditActiveSelectionTitle();
}

/// Shift adds to the selection, or takes away from it.
void pressToSelect(Gesture gesture, const MouseEventRecord& event, IconId icon = {}) {
    // Once all is deselected, the toggle below can only select; with Shift it also takes a
    // selected icon out.
    if (!event.shift) mapDeselectAll(event.window);
    mapToggleSelected(icon);
    beginGesture(gesture, event, icon);
}

// Cases that begin no gesture, such as titles, flags and branch symbols, leave it at `None`, so
// their release does nothing in `mapMouseUp`.
void leftPress(const MouseEventRecord& event, const MapHit& hit) {
    switch (hit.kind) {
    case MapHitKind::Picture:
        if (event.doubleClick) return open(hit.icon, IconView::Content, event);
        return pressToSelect(Gesture::OnIcon, event, hit.icon);
    case MapHitKind::Title: return mapSelectOnlyIcon(hit.icon);
    case MapHitKind::BranchScrollBar:
        mapTrackBranchScrollBar(event.window, hit.icon, event.point);
        return mapEditActiveSelectionTitle();
    case MapHitKind::StatusMark:
        if (event.ctrl) mapCycleResponseStatus(hit.icon);
        return mapDeselectAll(event.window);
    case MapHitKind::BranchSymbol:
        if (event.doubleClick) return open(hit.icon, IconView::Attachment, event);
        return mapDeselectAll(event.window);
    case MapHitKind::BranchArrow:
        if (event.ctrl) mapCycleBranching(hit.icon);
        return mapDeselectAll(event.window);
    case MapHitKind::StartFlag: return iconPaletteBeginDrag(MapMark::StartFlag);
    case MapHitKind::StopFlag: return iconPaletteBeginDrag(MapMark::StopFlag);
    case MapHitKind::Divider:
        // Kept so that the divider moves by the pointer's travel instead of jumping to it: from
        // 100, a press at 102 dragged to 130 gives 128.
        press.dividerAtStart = mapDivider(mapIconOfWindow(event.window));
        return beginGesture(Gesture::OnDivider, event);
    case MapHitKind::CalculationBadge:
        if (event.doubleClick) return open(hit.icon, IconView::Calculation, event);
        [[fallthrough]];
    case MapHitKind::Nothing: return pressToSelect(Gesture::OnNothing, event);
    }
}

bool isDragging(Point point) {
    const Point moved = point - press.start.point;
    return moved.x * moved.x + moved.y * moved.y >= kDragThresholdSquared;
}

void hover(const MouseEventRecord& event) {
    const MapHit hit = event.anyButton ? MapHit() : mapHitTest(event.window, event.point);
    if (hit.kind != MapHitKind::Picture) return withdrawToolTip();
    offerToolTip(event.window, hit.rect, iconPaletteTipOf(hit.icon));
}

void dragDivider(const MouseEventRecord& event) {
    const IconId framework = mapIconOfWindow(event.window);
    const int lowest = clientRect(event.window).bottom - flowline::kSmallestPane;
    const int y = press.dividerAtStart + event.point.y - press.start.point.y;
    // The upper limit is applied first, so the smallest pane wins in a very low window: with a
    // bottom of 30, `lowest` is 10 and the divider still gets 20.
    mapSetDivider(framework, std::max(flowline::kSmallestPane, std::min(y, lowest)));
    mapInvalidateMap(framework);
}

/// Ctrl asks for a preview; an icon that has none gets the menu of the map.
void rightRelease(const MouseEventRecord& event, IconId icon) {
    if (icon && event.ctrl) {
        if (mapShowPreview(icon)) {
            setFocusWindow(event.window);
            return;
        }
        // Without an icon, the menu below is that of the map.
        icon = {};
    }
    popmenuTrack({event.window, event.point, icon, mapMarkWindow(MapMark::PasteHand) == event.window});
}

}  // namespace

void mapMouseDown(const MouseEventRecord& event) {
    withdrawToolTip();
    // A second button pressed during a gesture is ignored.
    if (press.gesture != Gesture::None) return;
    if (event.window != mapActiveWindow()) wndBringToFront(event.window);
    // Taken before any edit is ended, so the press applies to what lay under the pointer when it
    // came.
    const MapHit hit = mapHitTest(event.window, event.point);

    const TitleEnd end = mapTitleEditFinish();
    // A refused title keeps the press from doing anything. After an edit that ended by asking, a
    // single press is dropped too, but a double click goes on.
    if (end == TitleEnd::Refused || (end == TitleEnd::DoneAsking && !event.doubleClick)) return;
    if (!libWindowEndEdit()) return;

    if (!event.rightButton) return leftPress(event, hit);
    pressToSelect(Gesture::RightButton, event, hit.kind == MapHitKind::Picture ? hit.icon : IconId());
}

void mapMouseMove(const MouseEventRecord& event) {
    switch (press.gesture) {
    case Gesture::None: return hover(event);
    case Gesture::RightButton:
        // Dragged away, the press no longer names its icon.
        if (isDragging(event.point)) press.icon = {};
        return;
    case Gesture::OnDivider: return dragDivider(event);
    case Gesture::RubberBand: return press.marquee->moveTo(event.point);
    case Gesture::OnIcon:
        if (!isDragging(event.point)) return;
        // Ends this gesture and gives up the capture before the palette's drag starts;
        // `press.icon` outlives the cancel.
        mapMouseCancel();
        return iconPaletteBeginDrag(press.icon);
    case Gesture::OnNothing:
        if (!isDragging(event.point)) return;
        // Pending repaints, such as that of the deselection, are done before the marquee appears.
        updateWindow(event.window);
        press.marquee.emplace(event.window, press.start.point, event.point);
        press.gesture = Gesture::RubberBand;
    }
}

void mapMouseUp(const MouseEventRecord& event) {
    // Read before the cancel, which resets it.
    const Gesture gesture = press.gesture;
    mapMouseCancel();
    switch (gesture) {
    case Gesture::None: return;
    case Gesture::RightButton: return rightRelease(event, press.icon);
    case Gesture::RubberBand:
        mapSelectInRect(event.window, Rect::between(press.start.point, event.point));
        break;
    case Gesture::OnNothing:
        // A click on nothing that never became a drag puts the paste hand there; with Shift it
        // leaves the hand alone.
        if (!press.start.shift) mapMarkSetFromPoint(event.window, MapMark::PasteHand, press.start.point);
        break;
    default: break;
    }
    mapEditActiveSelectionTitle();
}

void mapMouseCancel() {
    // The gesture is cleared before anything else, so a second call, even one made while the
    // capture is being released, returns at once.
    if (std::exchange(press.gesture, Gesture::None) == Gesture::None) return;
    press.marquee.reset();
    invalidateWindow(press.start.window, false);
    // If another window has taken the capture meanwhile, it keeps it.
    if (captureWindow() == press.start.window) releaseMouseCapture();
}

void mapSelectInRect(Window window, const Rect& rect) {
    const IconId map = mapIconOfWindow(window);
    for (ChildList list : mapShownLists(map)) {
        const Rect pane = mapListRect(map, list);
        // Cut to the pane, so that a band drawn in one pane of a Framework does not reach rows
        // that run on beneath another.
        const Rect band = rect.intersected(pane);
        const auto toggleIfMet = [&band](IconId icon, Point at) {
            // Toggles rather than selects: after a press with Shift, icons that were already
            // selected drop out. Without Shift the press had cleared the selection, so the icons
            // met become selected.
            if (mapPictureRect(icon, at).intersects(band)) mapToggleSelected(icon);
        };
        for (const MapRow& row : mapRows(map, list)) {
            toggleIfMet(row.icon, row.at);
            for (const BranchColumn& column : mapBranchColumns(row, pane.right).shown)
                toggleIfMet(column.icon, column.at);
        }
    }
}

}  // namespace loom
