/*
 * Runs the clocks that limit the time of icons, visible or not. exClockCreate registers a Clock as
 * a runtime object of its icon and starts it, which also adds the task for its polling. Each
 * exClockPoll redraws the dial if it would look different and, once the time is up, stops the
 * clock and tells the flow. The other functions find a clock again through its icon and do
 * nothing, or answer zero or false, if it has none.
 */
#include "engine/controls/clocks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/alerts/beep.h"
#include "core/fixed_point.h"
#include "core/rectangles.h"
#include "engine/executors/executors.h"
#include "engine/executors/media_sync.h"
#include "engine/kernel/flow_jumps.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/stored_state.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/presentation_window.h"
#include "engine/presentation/screen_update.h"
#include "engine/responses/response_options.h"
#include "engine/run/run.h"
#include "engine/state/runtime_tasks.h"
#include "graphics/glyphs/glyphs.h"
#include "platform/drawing/shapes.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_walk.h"

namespace loom {
namespace {

constexpr int32_t kClockTaskValue = 0;
constexpr uint32_t kPollsPerLimit = 128;
constexpr uint32_t kLongestPollMs = 10000;

constexpr int kClockReach = 17;
constexpr int kHitRadius = 12;
constexpr int kDialRadius = 11;
/// The wedge stops short of a full turn, so that the last moment looks different from the end.
constexpr double kFullSweep = 2 * std::numbers::pi * 31 / 32;
constexpr Point kFirstClockFromCorner{20, -40};  ///< The window's bottom left.
constexpr Point kNextClock{30, 0};

Rect around(Point center, int reach) { return Rect::between(center, center).inflated(reach); }

// The position is not kept apart: it is the centre of the bounds, which have a fixed size.
class Clock : public DisplayObject {
public:
    Clock() = default;
    Clock(IconId icon, const ClockSettings& settings, Point center)
        : DisplayObject(around(center, kClockReach)), icon_(icon), settings_(settings) {}

    bool isVisible() const { return settings_.visible; }
    bool hasExpired() const { return expired_; }
    uint32_t remaining() const {
        // The elapsed time is capped first, as the subtraction is unsigned: with a limit of 5000
        // and 5200 elapsed this gives 0 and does not wrap round.
        return settings_.limitMs - std::min(stopwatchElapsed(watch_), settings_.limitMs);
    }
    void control(StopwatchOp operation) { stopwatchControl(watch_, operation); }

    void start(uint32_t limitMs) {
        settings_.limitMs = limitMs;
        expired_ = false;
        control(StopwatchOp::Restart);
        // Follows the restart, so that a clock which starts while the run is paused waits as well.
        setPaused(exIsPaused());
        // A restart would otherwise leave the former task beside the new one, with the interval of
        // the old limit.
        exTaskRemove(RuntimeTaskKind::Clock, icon_, kClockTaskValue);
        exTaskAdd(RuntimeTaskKind::Clock, icon_, kClockTaskValue, exClockPollInterval(limitMs));
    }

    /// Answers whether it goes on.
    bool poll() {
        if (watch_.stopped) return false;
        // Compares whole pixels, so a poll that would not alter the picture costs no painting.
        if (wedgeEnd() != drawnWedgeEnd_) repaint();
        // A clock whose time is up stays in polling while it is flagged or events are not allowed,
        // and ends at a later poll.
        if (watch_.userFlag || remaining() > 0 || !exStateAllowsEvents()) return true;
        // Stopped before anything is told, so a further poll in the meantime answers false and it
        // cannot expire twice.
        control(StopwatchOp::Stop);
        repaint();
        // The clock of a response that is not active just stops; it does not count as expired.
        if (!settings_.matchesResponse || respIsActive(icon_)) expire();
        return false;
    }

    void setPaused(bool paused) override {
        control(paused ? StopwatchOp::SetPause1 : StopwatchOp::ClearPause1);
        repaint();
    }

    void repaint() override {
        if (isVisible()) DisplayObject::invalidate();
    }
    void invalidate() override { repaint(); }

    void draw(PaintPass& pass) override {
        if (!isVisible() || !pass.clipTo(bounds_)) return;
        symdimDrawTinted(pass.dc, Glyph::Clock, kBlack, center());
        drawDial(pass.dc);
    }

    DisplayObject* hitTest(Point point) override {
        // Round, and smaller than the bounds: 8 across and 8 down gives 128 and hits, 8 and 9
        // gives 145 and misses, against 144.
        return isVisible() && distanceSquared(point, center()) <= kHitRadius * kHitRadius ? this : nullptr;
    }

    ObjectHandle hitHandle(Point) override { return ObjectHandle::None; }
    void reshape(const BoundsChange& change) override {
        // Takes only the centre of the new rectangle, so a clock can be moved but not resized.
        bounds_ = around(rectCenter(change.rect), kClockReach);
    }

    void changeEnded() override {
        // The icon is reported as changed only when the new position was really stored.
        if (!failed(iconPropSetPoint(icon_, PropertyTag::ClockPosition, center()))) iconChanged(icon_);
    }

    Error saveState(ByteWriter& out) override {
        const Error error = DisplayObject::saveState(out);
        writeStopwatch(out, watch_);
        // restoreState reads in this same order; a change here needs the same change there.
        out.u32(settings_.limitMs).u8(settings_.visible).u8(settings_.matchesResponse).u8(expired_);
        return error;
    }

    Error restoreState(ByteReader& in, IconId owner) override {
        if (const Error error = DisplayObject::restoreState(in, owner); failed(error)) return error;
        icon_ = owner;
        watch_ = readStopwatch(in);
        // The reads depend on order, and braces evaluate their parts from left to right.
        settings_ = {in.u32(), in.u8() != 0, in.u8() != 0};
        expired_ = in.u8() != 0;
        // Checked once at the end, for the stopwatch as well as the settings.
        return in.ok() ? Error::None : Error::DamagedFile;
    }

protected:
    void onErase() override {
        // Without this the polling task would outlive the object.
        exTaskRemove(RuntimeTaskKind::Clock, icon_, kClockTaskValue);
        DisplayObject::onErase();
    }

private:
    Point center() const { return rectCenter(bounds_); }
    // Three o'clock. The wedge grows from here counterclockwise.
    Point wedgeStart() const { return center() + Point{kDialRadius, 0}; }

    // The fraction is capped at one, and y is negated because it grows downwards on the screen.
    // Half of the time gives about 174 degrees and, at radius 11, the point 11 left of and 1 above
    // the centre. At the end it is 11 right and 2 below, which still differs from the start.
    Point wedgeEnd() const {
        const double angle =
            kFullSweep * std::min(stopwatchFraction(watch_, settings_.limitMs), kFixedOne) / kFixedOne;
        return center() + Point{int(std::lround(kDialRadius * std::cos(angle))),
                                -int(std::lround(kDialRadius * std::sin(angle)))};
    }

    void drawDial(Dc dc) {
        const DcSaver saved(dc);
        const Rect dial = around(center(), kDialRadius);
        // Remembered for `poll`, which repaints when the end has moved on from here.
        drawnWedgeEnd_ = wedgeEnd();
        setPen(dc, Pen::none());
        setBrush(dc, Brush::solid(kBlack));
        drawEllipse(dc, dial.inflated(-1));
        setBrush(dc, Brush::solid(kWhite));
        // At the end the whole dial is white, with a line from the centre straight up.
        if (remaining() == 0) {
            drawEllipse(dc, dial);
            setPen(dc, Pen());
            drawLine(dc, center(), center() - Point{0, kDialRadius});
        } else if (drawnWedgeEnd_ != wedgeStart()) {
            // The white wedge is the time used, over the black of the time left. It is skipped
            // while its two ends fall on the same pixel, so the dial starts out black.
            drawPie(dc, dial, wedgeStart(), drawnWedgeEnd_);
        }
    }

    void expire() {
        if (isVisible()) utilBeep();
        // Set before the flow is told, so that an exClockRestart with `skipExpired` that results
        // from it already leaves this clock alone.
        expired_ = true;
        // The first case that fits is the one that acts, and a clock that matches a response comes
        // before the type of its icon.
        if (settings_.matchesResponse) {
            exJumpTo(icon_, {});
        } else if (iconIsMediaSync(icon_) && !iconIsWithin(exCurrentIcon(), icon_)) {
            // The time of a branch of a Movie or Sound icon, also one that has a time limit of its own
            // while the flow is in it.
            exSyncChildMessage(icon_, SyncMessage::TimeUp);
        } else if (iconType(icon_) == IconType::Decision) {
            exDecisionTimeIsUp(icon_);
        } else if (iconType(icon_) == IconType::Wait) {
            exWaitEnd(icon_);
        }
    }

    IconId icon_;
    ClockSettings settings_;
    Stopwatch watch_;
    bool expired_ = false;
    Point drawnWedgeEnd_;
};

std::shared_ptr<Clock> clockOf(IconId icon) {
    DisplayObject* object = exFindObject(icon, ObjectNumber::Clock);
    return object ? std::dynamic_pointer_cast<Clock>(object->shared_from_this()) : nullptr;
}

// Hidden clocks take up no place.
bool hasClockAt(Point center) {
    return exFindObjectIf([center](DisplayObject& object, EngineTrailer&) {
        const auto* clock = dynamic_cast<Clock*>(&object);
        return clock && clock->isVisible() && rectCenter(object.bounds()) == center;
    });
}

// Starts from the stored centre or the window's bottom left, and steps right past visible clocks
// with the very same centre. In a window 480 high these are 20, 440, then 50, 440, then 80, 440. A
// stored place that is taken is replaced by the one found.
Point placeClock(IconId icon) {
    const std::optional<Point> stored = iconPropGetPoint(icon, PropertyTag::ClockPosition);
    Point center = stored.value_or(Point{0, simContentSize().height} + kFirstClockFromCorner);
    while (hasClockAt(center)) center += kNextClock;
    // Unless it can be stored, it is chosen again the next time.
    if (center != stored) static_cast<void>(iconPropSetPoint(icon, PropertyTag::ClockPosition, center));
    return center;
}

}  // namespace

void exClockCreate(IconId icon, const ClockSettings& settings) {
    // A clock that exists keeps running with its own settings.
    if (exObjectExists(icon, ObjectNumber::Clock)) return;
    // A hidden clock gets no place, and its icon's stored position stays as it is.
    const auto clock = std::make_shared<Clock>(icon, settings, settings.visible ? placeClock(icon) : Point());
    // Started only once it is registered, so that no task is added for a clock that clockOf would
    // not find.
    if (exObjectCreate(clock, ObjectKind::Clock, icon, ObjectNumber::Clock, ScreenLayer::Background, 0)) {
        clock->start(settings.limitMs);
    }
}

// Its icon, settings and stopwatch come from restoreState.
DisplayObjectPtr makeBlankClock() { return std::make_shared<Clock>(); }

void exClockRestart(IconId icon, uint32_t limitMs, bool skipExpired) {
    const auto clock = clockOf(icon);
    // With `skipExpired`, a clock whose time has run out stays ended; without it, it gets a fresh
    // limit.
    if (clock && !(skipExpired && clock->hasExpired())) clock->start(limitMs);
}

void exClockControl(IconId icon, StopwatchOp operation) {
    if (const auto clock = clockOf(icon)) clock->control(operation);
}

void exClocksStop(IconId interaction) {
    for (const IconId response : iconChildren(interaction)) exClockControl(response, StopwatchOp::Stop);
}

// The shortest time left among the clocks of the icon and its children. Zero stands for no clock
// or none with time left, so it is skipped: 0, 4000 and 2500 give 2500.
uint32_t exTimeRemaining(IconId icon) {
    std::vector<IconId> owners = iconChildren(icon).toVector();
    owners.push_back(icon);
    uint32_t least = 0;
    for (const IconId owner : owners) {
        const auto clock = clockOf(owner);
        const uint32_t left = clock ? clock->remaining() : 0;
        if (left != 0 && (least == 0 || left < least)) least = left;
    }
    return least;
}

uint32_t exClockPollInterval(uint32_t limitMs) {
    // A limit of a minute gives 60000 / 128, so 468 ms, unless the least interval is longer. From
    // 1280 seconds on the interval stays at 10 seconds.
    return std::clamp(limitMs / kPollsPerLimit, kRestfulTaskIntervalMs, kLongestPollMs);
}

bool exClockPoll(IconId icon) {
    // The shared pointer keeps the clock alive through the poll, even if its expiry moves the flow
    // on and erases the object.
    const auto clock = clockOf(icon);
    return clock && clock->poll();
}

}  // namespace loom
