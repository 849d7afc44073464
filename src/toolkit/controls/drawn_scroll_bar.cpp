/*
 * Draws a vertical scroll bar inside a window it does not own and follows the mouse on it. The
 * position is held in pixels between 0 and `maxPixels_`; each change passes through
 * `setPixelPosition`, which clamps, redraws and then calls the listener. The parts are computed
 * afresh from the rectangle and the look, so painting and hit testing agree. `track` picks a
 * handler by the part pressed and returns only after the mouse button is up. The range has to be
 * set before a position, which is otherwise clamped to 0.
 */
#include "toolkit/controls/drawn_scroll_bar.h"

#include "toolkit/printing/printing.h"

#include "core/input/input_queries.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/base/scope.h"
#include "platform/drawing/shapes.h"
#include "platform/system/clock.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/paint.h"

namespace loom {
namespace {

constexpr int kArrowHeight = 15;
constexpr int kThumbHeight = 6;
constexpr int kCompactArrowHeight = 9;
constexpr int kCompactThumbHeight = 7;
/// Both compact arrows and the line between them.
constexpr int kArrowBoxHeight = 2 * kCompactArrowHeight + 1;

/// Held this far from the middle of the arrow box, the mouse scrolls by the smallest and the largest step.
constexpr int kSlowDistance = 2;
constexpr int kFastDistance = 9;

// How long an arrow or the track must be held before it repeats.
constexpr int kRepeatPauseMs = 200;
// The longest wait between two looks at the mouse, and so the pace of repeating.
constexpr int kPassMs = 16;

bool oldStyleScrollBars = false;

bool isPresentation(Window window) { return window && window == screenWindow(); }

// Grows evenly between the two distances. With steps from 1 to 15, a distance of 5 is 3 beyond the
// slow one and gives 1 + 14 * 3 / 7 = 7. Exactly in the middle nothing moves.
int boxStep(const ScrollSteps& steps, int distance) {
    if (distance == 0) return 0;
    const int beyondSlow = std::clamp(distance, kSlowDistance, kFastDistance) - kSlowDistance;
    return steps.minStep + (steps.maxStep - steps.minStep) * beyondSlow / (kFastDistance - kSlowDistance);
}

// A triangle of four rows around the middle, 2, 4, 6 and 8 pixels wide going down for an up arrow,
// and the reverse for a down arrow.
void drawArrowRows(Dc dc, const Rect& rect, bool up, Color ink) {
    constexpr int kRows = 4;
    const Point middle = rect.center();
    for (int row = 0; row < kRows; ++row) {
        const int half = up ? row + 1 : kRows - row;
        const int y = middle.y - kRows / 2 + row;
        fillRect(dc, {middle.x - half, y, middle.x + half, y + 1}, ink);
    }
}

void paintArrow(Dc dc, const Rect& rect, bool up, bool pressed) {
    fillRect(dc, rect, systemColor(pressed ? SystemColor::Highlight : SystemColor::ButtonFace));
    drawArrowRows(dc, rect, up, systemColor(pressed ? SystemColor::HighlightText : SystemColor::ButtonText));
}

void printArrow(Dc dc, const Rect& rect, bool up) {
    fillRect(dc, rect.inflated(-1), kWhite);
    drawArrowRows(dc, rect, up, kBlack);
}

}  // namespace

bool ssbOldStyle() { return oldStyleScrollBars; }

void ssbSetOldStyle(bool oldStyle) { oldStyleScrollBars = oldStyle; }

DrawnScrollBar::DrawnScrollBar(Window window, const Rect& rect, ScrollBarLook look, Listener listener)
    : window_(window), look_(look), listener_(std::move(listener)) {
    setRect(rect);
}

// Keeps the bar at least one pixel high, also for an empty or inverted rectangle.
void DrawnScrollBar::setRect(const Rect& rect) {
    rect_ = rect;
    rect_.bottom = std::max(rect.bottom, rect.top + 1);
}

// The unit is raised to 1 because positions are divided by it. `maxPixels_` uses the unit as
// given, so a unit of 0 means no scrolling. A count of 11 with a unit of 16 gives 160. The
// listener hears of this too, with `redraw` false.
void DrawnScrollBar::setRange(const ScrollSteps& steps) {
    steps_ = steps;
    steps_.unit = std::max(steps.unit, 1);
    steps_.minStep = std::max(steps.minStep, 1);
    steps_.maxStep = std::max(steps.maxStep, steps_.minStep);
    maxPixels_ = std::max(steps.unit, 0) * std::max(steps.count - 1, 0);
    setPixelPosition(pixels_, false);
}

int DrawnScrollBar::setPosition(int units, bool redraw) {
    const int previous = position();
    // Bounding the units first keeps the product small. The count itself is one past the last
    // position, and `setPixelPosition` cuts that off: 11 * 16 = 176 becomes 160.
    setPixelPosition(std::clamp(units, 0, std::max(steps_.count, 0)) * steps_.unit, redraw);
    return previous;
}

void DrawnScrollBar::setPixelPosition(int pixels, bool redraw) {
    pixels_ = std::clamp(pixels, 0, maxPixels_);
    if (redraw) this->redraw();
    if (listener_) listener_(pixels_, redraw);
}

Rect DrawnScrollBar::trackRect() const {
    return {rect_.left + 1, rect_.top + (compact() ? 1 : kArrowHeight), rect_.right - 1,
            rect_.bottom - (compact() ? kArrowBoxHeight : kArrowHeight)};
}

// Zero stands for a bar too low to hold a thumb, which is then neither drawn nor dragged. A
// compact bar from 0 to 100 has its track from 1 to 81 and a travel of 80 - 9 = 71, so the thumb
// ends at 79 at the lowest, just above the line over the arrows.
int DrawnScrollBar::thumbTravel() const {
    // The arrows overlap the track's end, which the thumb therefore stays clear of.
    return std::max(trackRect().height() - (compact() ? kCompactThumbHeight + 2 : kThumbHeight + 1), 0);
}

Rect DrawnScrollBar::thumbRect() const {
    Rect thumb = trackRect();
    // Widened because travel times position can exceed an `int`. With nothing to scroll, the thumb
    // stays at the top and the division is skipped.
    if (maxPixels_ > 0) thumb.top += int(int64_t(thumbTravel()) * pixels_ / maxPixels_);
    thumb.bottom = std::min(thumb.top + (compact() ? kCompactThumbHeight : kThumbHeight), rect_.bottom);
    return thumb;
}

// The compact up arrow is one row higher than the down arrow, so that together they fill the box:
// in a bar that ends at 100 they cover 80 to 90 and 90 to 99.
Rect DrawnScrollBar::upArrowRect() const {
    const int top = compact() ? rect_.bottom - 1 - kArrowBoxHeight : rect_.top + 1;
    return {rect_.left + 1, top, rect_.right - 1, top + (compact() ? kCompactArrowHeight + 1 : kArrowHeight)};
}

Rect DrawnScrollBar::downArrowRect() const {
    const int bottom = rect_.bottom - 1;
    return {rect_.left + 1, bottom - (compact() ? kCompactArrowHeight : kArrowHeight), rect_.right - 1,
            bottom};
}

void DrawnScrollBar::paint(Dc dc) const {
    const DcSaver saver(dc);
    intersectClipRect(dc, rect_);
    fillRect(dc, rect_, kWhite);
    if (showThumb_) fillRect(dc, trackRect(), systemColor(SystemColor::ScrollBar));
    // The arrows come after the track, which reaches a row into them, and the frame comes last of
    // all.
    paintArrow(dc, upArrowRect(), true, pressed_ == Direction::Up);
    paintArrow(dc, downArrowRect(), false, pressed_ == Direction::Down);
    const Color frame = systemColor(SystemColor::WindowFrame);
    if (compact()) fillRect(dc, {rect_.left, upArrowRect().top - 1, rect_.right, upArrowRect().top}, frame);
    if (showThumb_ && thumbTravel() > 0)
        fillRect(dc, thumbRect(), systemColor(SystemColor::ButtonDarkShadow));
    frameRect(dc, rect_, frame);
}

void DrawnScrollBar::print(Dc dc) const {
    const DcSaver saver(dc);
    setTextColor(dc, kBlack);
    printFrameRect(dc, {rect_.left, rect_.top, rect_.right - 1, rect_.bottom - 1}, 1);
    const Rect box = Rect::between(upArrowRect().topLeft(), downArrowRect().bottomRight());
    if (showThumb_) {
        fillRect(dc, trackRect(), kGray);
        if (thumbTravel() > 0) frameRect(dc, thumbRect(), kBlack);
    }
    // Drawn over the grey track for the same reason as in `paint`.
    fillRect(dc, {rect_.left, box.top - 1, rect_.right - 1, box.top}, kBlack);
    printArrow(dc, upArrowRect(), true);
    printArrow(dc, downArrowRect(), false);
}

// Without a live context or a window nothing is drawn; the position still changes and the listener
// still hears of it.
void DrawnScrollBar::redraw() const {
    if (dcExists(dc_)) return paint(dc_);
    if (window_) paint(isPresentation(window_) ? screenGetDC() : windowDc(window_));
}

// Holding the mouse at an end of the range neither repaints nor calls the listener again.
void DrawnScrollBar::moveTo(int pixels) {
    if (std::clamp(pixels, 0, maxPixels_) != pixels_) setPixelPosition(pixels, true);
}

void DrawnScrollBar::pressArrow(Direction direction) {
    if (std::exchange(pressed_, direction) != direction) redraw();
}

/// Acts on the press at once, and after a pause on wherever the mouse is held.
void DrawnScrollBar::followMouse(Point press, int pauseMs, const std::function<void(Point)>& act) const {
    act(press);
    const uint64_t repeatAt = tickCount64() + uint64_t(pauseMs);
    while (utilMouseButtonHeld()) {
        // Wakes early for the button's release, which is not taken out of the queue here.
        waitMessage(kPassMs, {.range = Msg::LeftUp});
        if (tickCount64() < repeatAt) continue;
        const Point mouse = utilCursorPos(window_);
        // The cursor position is in window coordinates, while the press came in logical ones for
        // the presentation window.
        act(isPresentation(window_) ? screenPointToLogical(mouse) : mouse);
    }
}

bool DrawnScrollBar::track(Point press) {
    if (!rect_.contains(press)) return false;
    // A press that arrives while the loop runs is claimed but starts no second loop.
    if (tracking_) return true;
    const ScopedValue tracking(tracking_, true);
    // The arrows are tested before the track because the two overlap.
    if (upArrowRect().contains(press) || downArrowRect().contains(press)) {
        compact() ? trackArrowBox(press) : trackArrows(press);
    } else if (!trackRect().contains(press)) {
        return true;
    } else {
        thumbRect().contains(press) ? trackThumb(press) : trackPages(press);
    }
    // Told once more at the end, even if nothing moved, so the owner can rely on a final call.
    if (listener_) listener_(pixels_, true);
    return true;
}

// Steps from 1 to 16 give (16 - 1) / 2 = 7 pixels. Off both arrows the direction is `None` and
// scrolling rests until the mouse comes back to one.
void DrawnScrollBar::trackArrows(Point press) {
    const int step = std::max((steps_.maxStep - steps_.minStep) / 2, 1);
    followMouse(press, kRepeatPauseMs, [&](Point mouse) {
        const Direction below = downArrowRect().contains(mouse) ? Direction::Down : Direction::None;
        pressArrow(upArrowRect().contains(mouse) ? Direction::Up : below);
        moveTo(pixels_ + raw(pressed_) * step);
    });
    pressArrow(Direction::None);
}

// Only the height of the mouse counts, so scrolling goes on outside the box, and crossing the
// middle turns it round. After the release the bar glides on to a whole unit.
void DrawnScrollBar::trackArrowBox(Point press) {
    const int middle = upArrowRect().united(downArrowRect()).center().y;
    int step = 0;
    followMouse(press, kRepeatPauseMs, [&](Point mouse) {
        step = boxStep(steps_, std::abs(mouse.y - middle));
        pressArrow(Direction(std::clamp(mouse.y - middle, -1, 1)));
        moveTo(pixels_ + raw(pressed_) * step);
    });
    // Must be read before `pressArrow` clears the direction. With a unit of 16, position 37 goes
    // on to 48 after scrolling down and back to 32 after scrolling up.
    const int roundUp = pressed_ == Direction::Down ? steps_.unit - 1 : 0;
    pressArrow(Direction::None);

    const int wholeUnit = std::min((pixels_ + roundUp) / steps_.unit * steps_.unit, maxPixels_);
    // The last step is 0 if the mouse was exactly in the middle, and the loop below would then
    // never end.
    step = std::max(step, 1);
    while (pixels_ != wholeUnit) {
        moveTo(std::clamp(wholeUnit, pixels_ - step, pixels_ + step));
        presentWindows();
    }
}

void DrawnScrollBar::trackPages(Point press) {
    // The direction is fixed by the press. Paging stops once the thumb reaches the mouse and does
    // not swing back.
    const bool down = press.y > thumbRect().top;
    const int page = steps_.unit * steps_.page;
    followMouse(press, kRepeatPauseMs, [&](Point mouse) {
        if (down && mouse.y >= thumbRect().bottom) moveTo(pixels_ + page);
        if (!down && mouse.y < thumbRect().top) moveTo(pixels_ - page);
    });
}

void DrawnScrollBar::trackThumb(Point press) {
    const int travel = thumbTravel();
    if (travel == 0) return;
    // The mouse height at which the thumb would be at the top of its track, so the thumb keeps the
    // spot where it was grabbed.
    const int start = trackRect().top + press.y - thumbRect().top;
    followMouse(press, 0, [&](Point mouse) {
        const int64_t offset = std::clamp(mouse.y - start, 0, travel);
        // Rounds up, because `thumbRect` rounds down. With a travel of 71 and a maximum of 160,
        // offset 10 gives 23, which puts the thumb back at 10; 22 would show it at 9.
        moveTo(int((offset * maxPixels_ + travel - 1) / travel));
    });
    // Settles on the nearest whole unit: with a unit of 16, position 23 goes to 16 and 24 goes to
    // 32.
    moveTo((pixels_ + steps_.unit / 2) / steps_.unit * steps_.unit);
}

}  // namespace loom
