/*
 * Keeps a position and a range with each bar window and paints the done share in blue. The setters
 * change that stored state and invalidate the window, and the paint message later draws from it.
 * Filling goes through the position setter in steps and updates the window after each one. A
 * window without the attached state is ignored by the setters and reads as position 0.
 */
#include "toolkit/controls/progress_bar.h"

#include "platform/drawing/shapes.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "toolkit/dialog/frames_3d.h"

namespace loom {
namespace {

/// Inside the sunken frame, which is two pixels wide.
constexpr int kFrameInset = 3;
constexpr Color kDoneColor = Color::rgb(0, 0, 255);

struct ProgressBar {
    int position = 0;
    int minimum = 0;
    int maximum = 100;

    int64_t range() const { return int64_t(maximum) - minimum; }
    /// The part of `whole` that is done.
    int64_t shareOf(int64_t whole) const {
        // Doubles keep the product from overflowing, and the divisor of at least 1 covers an empty
        // range. Position 30 in 0 to 120 gives 50 of a whole of 200.
        return int64_t(double(int64_t(position) - minimum) * double(whole) /
                       double(std::max<int64_t>(range(), 1)));
    }
};

void paint(Window window, const ProgressBar& bar) {
    const PaintScope scope(window);
    const Rect client = clientRect(window);
    fillRect(scope.dc(), client, systemColor(SystemColor::Window));
    draw3DFrame(scope.dc(), client, {.doubled = true});
    Rect done = client.inflated(-kFrameInset);
    // An empty range skips this and paints the bar full.
    if (bar.range() > 0) done.right = done.left + int(bar.shareOf(done.width()));
    fillRect(scope.dc(), done, kDoneColor);
}

Answer progressBarProc(const Message& message) {
    if (message.id == Msg::NcCreate) attachWindowData<ProgressBar>(message.window);
    if (message.id != Msg::Paint) return defaultWindowProc(message);
    paint(message.window, *windowData<ProgressBar>(message.window));
    return 0;
}

}  // namespace

void thermRegisterClass() {
    registerWindowClass({.name = std::string(kProgressBarClass), .proc = progressBarProc});
}

void progressBarSetRange(Window window, int minimum, int maximum) {
    auto* bar = windowData<ProgressBar>(window);
    if (!bar) return;
    // A minimum above the maximum is lowered to it, which leaves an empty range and keeps the
    // clamp in progressBarSetPosition valid. Half of 0 to 100 becomes position 5 in 0 to 10.
    ProgressBar changed{.minimum = std::min(minimum, maximum), .maximum = maximum};
    changed.position = int(changed.minimum + bar->shareOf(changed.range()));
    *bar = changed;
    invalidateWindow(window, false);
}

void progressBarSetPosition(Window window, int position) {
    auto* bar = windowData<ProgressBar>(window);
    if (!bar) return;
    bar->position = std::clamp(position, bar->minimum, bar->maximum);
    invalidateWindow(window, false);
}

int progressBarPosition(Window window) {
    const auto* bar = windowData<ProgressBar>(window);
    return bar ? bar->position : 0;
}

void progressBarFill(Window window) {
    constexpr int64_t kMostSteps = 20;
    const auto* bar = windowData<ProgressBar>(window);
    if (!bar) return;
    const int64_t end = bar->maximum;
    // The added 1 keeps the step above zero for short ranges: a range of 100 goes by 6 and takes
    // 17 steps from 0.
    const int64_t step = bar->range() / kMostSteps + 1;
    for (int64_t position = bar->position; position < end;) {
        position = std::min(position + step, end);
        progressBarSetPosition(window, int(position));
        updateWindow(window);
        presentWindows();
    }
}

}  // namespace loom
