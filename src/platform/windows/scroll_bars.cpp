/*
 * Keeps the range and position of a window's own scroll bars, draws them in Qt's style and turns
 * mouse and wheel input into scroll messages. The same description of the bar serves for drawing,
 * for finding the part under the pointer and for measuring a drag, so the three agree. User input
 * does not change the stored position: the window is sent a message and sets the position itself.
 * A press sends its actions first and `End` last.
 */
#include "platform/windows/scroll_bars.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionSlider>

#include "platform/qt/window_state.h"

namespace loom {
namespace {

constexpr int kLinesPerNotch = 3;
constexpr int kWheelPerLine = kWheelNotch / kLinesPerNotch;

// Read in both directions: `actionAt` turns the part that was hit into an action, and `describe`
// turns the pressed action back into the part to highlight. A part not listed here does nothing
// when pressed.
constexpr std::pair<QStyle::SubControl, ScrollAction> kParts[] = {
    {QStyle::SC_ScrollBarSubLine, ScrollAction::LineUp},
    {QStyle::SC_ScrollBarAddLine, ScrollAction::LineDown},
    {QStyle::SC_ScrollBarSubPage, ScrollAction::PageUp},
    {QStyle::SC_ScrollBarAddPage, ScrollAction::PageDown},
    {QStyle::SC_ScrollBarSlider, ScrollAction::ThumbTrack},
};

WindowStyle styleOf(ScrollAxis axis) {
    return axis == ScrollAxis::Horizontal ? WindowStyle::HorizontalScroll : WindowStyle::VerticalScroll;
}

// The minimum is applied last and so wins when the page is larger than the range: with a minimum
// of 0 and a last position of -5, the result is 0.
int keptInRange(const ScrollRange& range, int position) {
    return std::max(range.minimum, std::min(position, range.lastPosition()));
}

// The position matters for the two thumb actions; the others leave it at 0.
void sendScroll(const WindowState& window, ScrollAxis axis, ScrollAction action, int position = 0) {
    const Msg id = axis == ScrollAxis::Horizontal ? Msg::HorizontalScroll : Msg::VerticalScroll;
    sendMessage(Message::scroll(window.handle, id, action, position));
}

/// The bar as the style wants it described, with its corner at 0, 0.
QStyleOptionSlider describe(const WindowState& window, ScrollAxis axis) {
    const WindowScrollBar& bar = window.bar(axis);
    QStyleOptionSlider option;
    option.palette = QApplication::palette();
    option.rect = toQRect(layOutFrame(window).bar(axis).movedTo({}));
    option.orientation = axis == ScrollAxis::Horizontal ? Qt::Horizontal : Qt::Vertical;
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    option.state.setFlag(QStyle::State_Horizontal, axis == ScrollAxis::Horizontal);
    option.state.setFlag(QStyle::State_Sunken, bar.pressed.has_value());
    option.minimum = bar.range.minimum;
    // Keeps the maximum from falling below the minimum when everything fits on one page.
    option.maximum = std::max(bar.range.minimum, bar.range.lastPosition());
    option.pageStep = std::max(bar.range.page, 1);
    option.sliderValue = bar.position;
    // During a drag the thumb is drawn where the pointer has it, even if the window has not taken
    // up that position.
    option.sliderPosition = bar.pressed == ScrollAction::ThumbTrack ? bar.trackPosition : bar.position;
    for (const auto& [part, action] : kParts) {
        if (bar.pressed == action) option.activeSubControls = part;
    }
    return option;
}

std::optional<ScrollAction> actionAt(const WindowState& window, ScrollAxis axis, Point onScreen) {
    // The window's corner on the screen plus the bar's place in the frame. Taking it off the point
    // gives the coordinates of `describe`, whose bar starts at 0, 0.
    const Point corner = windowRect(window.handle).topLeft() + layOutFrame(window).bar(axis).topLeft();
    const QStyleOptionSlider option = describe(window, axis);
    const QStyle::SubControl hit = QApplication::style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option,
                                                                                toQPoint(onScreen - corner));
    for (const auto& [part, action] : kParts) {
        if (part == hit) return action;
    }
    return std::nullopt;
}

// Follows the thumb until the drag ends. The geometry and the range are measured once at the
// start, so the pointer keeps its scale even if the window changes its range meanwhile.
void trackThumb(const WindowRef& window, ScrollAxis axis, Point start) {
    const auto along = [axis](QPoint point) {
        return axis == ScrollAxis::Horizontal ? point.x() : point.y();
    };
    const QStyleOptionSlider option = describe(*window, axis);
    const QStyle& style = *QApplication::style();
    const QRect groove = style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove);
    const QRect thumb = style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider);
    const int startOffset = along(thumb.topLeft() - groove.topLeft());
    // The free length of the groove, before and after the thumb. With a groove from 0 to 99 and a
    // thumb from 20 to 39 that is 20 + 60 = 80; over a range of 0 to 40, dragging by 20 pixels
    // gives 40 of 80, position 20.
    const int travel = startOffset + along(groove.bottomRight() - thumb.bottomRight());

    WindowScrollBar& bar = window->bar(axis);
    const int before = bar.position;
    const bool finished = trackMouse(window->handle, [&](Point onScreen) {
        const int moved = along(toQPoint(onScreen - start));
        // Back at the start, the exact old position is used, since a pixel can stand for many
        // positions. With 80 pixels for 0 to 1000, position 506 sits at pixel 40, which would read
        // back as 500.
        const int position = moved == 0 ? before
                                        : QStyle::sliderValueFromPosition(option.minimum, option.maximum,
                                                                          startOffset + moved, travel);
        // Moves that leave the position as it was send nothing.
        if (std::exchange(bar.trackPosition, position) == position) return;
        repaintFrame(*window);
        sendScroll(*window, axis, ScrollAction::ThumbTrack, position);
    });
    // A drag that was broken off reports the position from before it, so that the window goes back
    // there.
    sendScroll(*window, axis, ScrollAction::ThumbPosition, finished ? bar.trackPosition : before);
}

}  // namespace

void setWindowScrollRange(Window handle, ScrollAxis axis, const ScrollRange& range) {
    const WindowRef window = findWindow(handle);
    if (!window) return;
    WindowScrollBar& bar = window->bar(axis);
    bar.range = range;
    // A shorter range can pull the position in. The window gets no scroll message for that, so a
    // caller that cares has to read the position again.
    bar.position = keptInRange(range, bar.position);
    repaintFrame(*window);
    // The bar is there exactly while there is something to scroll. The frame is laid out anew only
    // when that changes, because the client area then changes with it.
    if (window->has(styleOf(axis)) == range.canScroll()) return;
    window->style.set(styleOf(axis), range.canScroll());
    frameChanged(window);
}

ScrollRange windowScrollRange(Window handle, ScrollAxis axis) {
    const WindowRef window = findWindow(handle);
    return window ? window->bar(axis).range : ScrollRange{0, 0};
}

// Returns the position after fitting it to the range: asking for 500 where the last is 90 stores
// and returns 90.
int setWindowScrollPosition(Window handle, ScrollAxis axis, int position) {
    const WindowRef window = findWindow(handle);
    if (!window) return 0;
    repaintFrame(*window);
    return window->bar(axis).position = keptInRange(window->bar(axis).range, position);
}

int windowScrollPosition(Window handle, ScrollAxis axis) {
    const WindowRef window = findWindow(handle);
    return window ? window->bar(axis).position : 0;
}

void paintScrollBar(QPainter& painter, const WindowState& window, ScrollAxis axis) {
    const QStyleOptionSlider option = describe(window, axis);
    painter.save();
    painter.translate(toQPoint(layOutFrame(window).bar(axis).topLeft()));
    // The option's rectangle starts at 0, 0, so the clip has to follow the translation.
    // Intersecting keeps the clip that the caller had set.
    painter.setClipRect(option.rect, Qt::IntersectClip);
    QApplication::style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter);
    painter.restore();
}

// Handles a press on the bar from start to finish, and returns once the mouse is done. A press
// that hits no part with an action sends nothing, not even `End`.
void trackScrollBar(const WindowRef& window, ScrollAxis axis, Point start) {
    const std::optional<ScrollAction> action = actionAt(*window, axis, start);
    if (!action) return;
    WindowScrollBar& bar = window->bar(axis);
    bar.pressed = action;
    // The thumb starts from the present position, so a press without a move sends no `ThumbTrack`.
    bar.trackPosition = bar.position;
    repaintFrame(*window);
    if (action == ScrollAction::ThumbTrack) {
        trackThumb(window, axis, start);
    } else {
        const auto step = [&](Point onScreen) {
            // The part under the pointer is looked up anew for each repeat. Paging therefore stops
            // once the thumb arrives under the pointer, and pauses while the pointer is off the
            // part.
            if (actionAt(*window, axis, onScreen) == action) sendScroll(*window, axis, *action);
        };
        // The first step comes at once, before any repeat.
        step(start);
        trackMouse(window->handle, step, /*repeats=*/true);
    }
    // Reset before the repaint, or the part would still be drawn as pressed.
    bar.pressed.reset();
    repaintFrame(*window);
    sendScroll(*window, axis, ScrollAction::End);
}

// Returns false, with nothing sent, when the window has no bar in that direction.
bool scrollByWheel(const WindowRef& window, const Message& wheel) {
    const ScrollAxis axis =
        wheel.mouseKeys().has(MouseKey::Shift) ? ScrollAxis::Horizontal : ScrollAxis::Vertical;
    if (!window->has(styleOf(axis))) return false;
    // A touchpad sends less than a line at a time.
    int& rest = window->bar(axis).wheelRest;
    // What falls short of a line is kept for the next turn. If a line took 40, two turns of 30
    // would give no line and a rest of 30, then 60, which is one line and a rest of 20. Division
    // rounds toward zero, so turning the other way works alike with a negative rest.
    const int lines = (rest + wheel.wheelDelta()) / kWheelPerLine;
    rest = (rest + wheel.wheelDelta()) % kWheelPerLine;
    for (int line = 0; line < std::abs(lines); ++line) {
        sendScroll(*window, axis, lines > 0 ? ScrollAction::LineUp : ScrollAction::LineDown);
    }
    // A turn too small for a line sends no message at all, yet counts as handled.
    if (lines != 0) sendScroll(*window, axis, ScrollAction::End);
    return true;
}

}  // namespace loom
