/*
 * Turns a list's window messages into painting, scrolling, selection and marquee dragging.
 * `listWindowProc` leaves them to the default procedure while no owner is attached. Mouse messages
 * first become a `ListWindowMouse`, and the owner is asked before the list acts. The state's
 * `press` field links the steps: `press` sets it, `move` may start a marquee from it, and
 * `release` or a lost capture clears it.
 */
#include "core/rectangles.h"
#include "platform/windows/focus.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "toolkit/controls/list_window_state.h"

namespace loom {
namespace {

using Press = ListWindowState::Press;

constexpr int kMarqueeDistanceSquared = 10;

void paint(Window list, ListWindowState& state) {
    const PaintScope scope(list);
    setTextColor(scope.dc(), systemColor(SystemColor::WindowText));
    setBackgroundColor(scope.dc(), systemColor(SystemColor::Window));
    // The bottom edge is exclusive. With rows 20 high and row 5 on top, a rectangle from 30 to 60
    // covers rows 5 + 30 / 20 = 6 to 5 + 59 / 20 = 7.
    const int last = state.indexAt(scope.rect().bottom - 1);
    for (int index = state.indexAt(scope.rect().top); index <= last && state.hasRow(index); ++index) {
        // Restores the clipping after each row; otherwise the next row would be clipped to the one
        // before and nothing of it would show.
        const DcSaver saver(scope.dc());
        const Rect rect = wlistRowRect(list, index).value_or(Rect{});
        if (intersectClipRect(scope.dc(), rect))
            state.owner->drawRow(scope.dc(), index, state.row(index), rect);
    }
}

int topAfter(const Message& scroll, const ListWindowState& state) {
    // A page keeps one row of the old view: 8 whole rows scroll by 7. At least 1, so that a low
    // window still moves.
    const int page = std::max(wlistVisibleCount(scroll.window) - 1, 1);
    switch (scroll.scrollAction()) {
    case ScrollAction::LineUp: return state.top - 1;
    case ScrollAction::LineDown: return state.top + 1;
    case ScrollAction::PageUp: return state.top - page;
    case ScrollAction::PageDown: return state.top + page;
    case ScrollAction::ThumbPosition:
    case ScrollAction::ThumbTrack: return scroll.scrollPosition();
    default: return state.top;
    }
}

ListWindowMouse mouseOf(const Message& message, ListWindowState& state) {
    ListWindowMouse at{.mouse = utilMouseEventRecord(message)};
    const Rect client = clientRect(message.window);
    Point& point = at.mouse.point;
    point = {std::max(std::min(point.x, client.right - 1), 0),
             std::max(std::min(point.y, client.bottom - 1), 0)};
    at.inRow = {point.x, point.y % state.rowHeight};
    at.index = wlistHitTest(message.window, point);
    if (at.index) at.row = state.row(at.index);
    return at;
}

void press(Window list, ListWindowState& state, const ListWindowMouse& at) {
    // The owner may detach the list in its callback, so the state is looked up again before it is
    // used further.
    if (!state.owner->onListPress(at) || !listWindowState(list)) return;
    if (state.press != Press::None || at.mouse.rightButton) return;
    const bool selects = at.index && state.owner->maySelectRow(at);
    // Clearing comes before the toggle below: a plain click therefore ends with the row selected,
    // while a click with shift flips that row and keeps the others.
    if (selects && !at.mouse.shift) wlistSelectAll(list, false);
    if (selects) wlistSelect(list, at.index, !wlistIsSelected(list, at.index));
    setMouseCapture(list);
    state.press = selects ? Press::OnRow : Press::OnNothing;
    state.pressPoint = at.mouse.point;
}

void move(Window list, ListWindowState& state, const ListWindowMouse& at) {
    if (!state.owner->onListMove(at) || state.press != Press::OnNothing) return;
    const Point corner = at.mouse.point - Point{1, 1};
    if (state.marquee) return state.marquee->moveTo(corner);
    if (distanceSquared(corner, state.pressPoint) < kMarqueeDistanceSquared) return;
    updateWindow(list);
    state.marquee = std::make_unique<Marquee>(list, state.pressPoint, corner);
}

// With rows 20 high and row 1 on top, an area from 25 to 50 gives rows 2 to 3, top 5 and bottom
// 10. In a list of 3 rows a bottom of 90 gives row 5, so the last row becomes 3 and the bottom its
// full height, 20.
void reportMarquee(ListWindowState& state, Rect area, const MouseEventRecord& mouse) {
    area.top = std::max(area.top, 0);
    const int first = std::min(state.indexAt(area.top), state.count());
    const int last = state.indexAt(area.bottom);
    area.top %= state.rowHeight;
    area.bottom %= state.rowHeight;
    if (area.bottom == 0 || last > state.count()) area.bottom = state.rowHeight;
    state.owner->onListMarquee(first, std::min(last, state.count()), area, mouse);
}

void endPress(ListWindowState& state) {
    state.press = Press::None;
    state.marquee.reset();
}

void release(Window list, ListWindowState& state, const ListWindowMouse& at) {
    const bool wanted = state.owner->onListRelease(at);
    if (state.press == Press::None) return;
    // Copied before `endPress` destroys the marquee. `endPress` in turn comes before the capture
    // is released, because that sends `CaptureChanged`, which calls `endPress` again and then
    // finds nothing left to do.
    const std::optional<Rect> area = state.marquee ? std::optional(state.marquee->rect()) : std::nullopt;
    endPress(state);
    if (captureWindow() == list) releaseMouseCapture();
    if (wanted && area && state.count() > 0) reportMarquee(state, *area, at.mouse);
}

Answer otherMessage(const Message& message, ListWindowState& state) {
    if (const std::optional<Answer> answer = state.owner->onListMessage(message)) return *answer;
    if (message.id == Msg::Size) wlistUpdateScrollRange(message.window);
    if (message.id != Msg::Paint) return defaultWindowProc(message);
    paint(message.window, state);
    return 0;
}

Answer listWindowProc(const Message& message) {
    const Window list = message.window;
    if (message.id == Msg::NcCreate) attachWindowData<ListWindowState>(list);
    ListWindowState* state = listWindowState(list);
    if (!state) return defaultWindowProc(message);
    switch (message.id) {
    case Msg::VerticalScroll:
        if (state->owner->onListScroll(message.scrollAction(), message.scrollPosition()))
            wlistSetTop(list, topAfter(message, *state));
        return 0;
    // The class asks for double clicks, so the second of two quick presses arrives under its own
    // message and has to count as a press too.
    case Msg::LeftDown:
    case Msg::LeftDoubleClick:
    case Msg::RightDown:
    case Msg::RightDoubleClick: press(list, *state, mouseOf(message, *state)); return 0;
    case Msg::MouseMove: move(list, *state, mouseOf(message, *state)); return 0;
    case Msg::LeftUp:
    case Msg::RightUp: release(list, *state, mouseOf(message, *state)); return 0;
    case Msg::CaptureChanged: endPress(*state); return 0;
    case Msg::Destroy: wlistDetach(list); return 0;
    default: return otherMessage(message, *state);
    }
}

}  // namespace

void wlistRegisterClass() {
    registerWindowClass({.name = std::string(kListWindowClass),
                         .proc = listWindowProc,
                         .background = SystemColor::Window,
                         .doubleClicks = true,
                         .redrawOnResize = true});
}

}  // namespace loom
