#include "graphics/shapes/marquee.h"

#include <bit>

#include "platform/drawing/blit.h"
#include "platform/windows/paint.h"

namespace loom {
namespace {

constexpr uint32_t kStepInterval = 83;
constexpr int kPhaseCount = 8;
constexpr uint8_t kFirstStripeRow = 0xF8;

/// Slanting stripes, which each phase moves on by a pixel.
Pattern stripesAt(int phase) {
    Pattern stripes;
    for (int row = 0; row < kPhaseCount; ++row) stripes[row] = std::rotl(kFirstStripeRow, row + phase);
    return stripes;
}

/// Inverts the frame where the stripes are; doing so again takes it away.
void toggleFrame(Window window, const Rect& rect, int phase) {
    const OwnedDc dc = windowDc(window);
    setBrush(dc, Brush::patterned(stripesAt(phase)));
    const Rect sides[] = {{rect.left, rect.top, rect.right, rect.top + 1},
                          {rect.right, rect.top, rect.right + 1, rect.bottom},
                          {rect.left + 1, rect.bottom, rect.right + 1, rect.bottom + 1},
                          {rect.left, rect.top + 1, rect.left + 1, rect.bottom + 1}};
    for (const Rect& side : sides) patternBlit(dc, side, RasterOp::PatternInvert);
}

}  // namespace

Marquee::Marquee(Window window, Point anchor, Point corner)
    : window_(window), anchor_(anchor), corner_(corner) {
    toggleFrame(window_, rect(), phase_);
    const auto animate = [this](TimerTask&) {
        step();
        return TaskResult::Keep;
    };
    task_ = taskAdd({.callback = animate, .interval = kStepInterval});
}

Marquee::~Marquee() {
    taskRemove(task_);
    toggleFrame(window_, rect(), phase_);
}

// A window shows what was drawn only when messages are next read, so redrawing the frame does not flicker.
void Marquee::moveTo(Point corner) {
    taskPollAll();
    toggleFrame(window_, rect(), phase_);
    corner_ = corner;
    toggleFrame(window_, rect(), phase_);
}

void Marquee::step() {
    toggleFrame(window_, rect(), phase_);
    phase_ = (phase_ + kPhaseCount - 1) % kPhaseCount;
    toggleFrame(window_, rect(), phase_);
}

}  // namespace loom
