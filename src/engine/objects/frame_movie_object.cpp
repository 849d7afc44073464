/*
 * Plays a movie by asking, at each animate, which frame is due on its own stopwatch. A due frame
 * becomes the current one and asks for a repaint; it is decoded only when drawn. Playing every
 * frame steps from the current frame, while following the time derives both frame and play count
 * from the elapsed time. Whatever changes the frame, range or rate must therefore set the
 * stopwatch to match, which seek and restartClock do.
 */
#include "engine/objects/frame_movie_object.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/objects/runtime_object.h"
#include "engine/run/run_alerts.h"

namespace loom {
FrameMovieObject::FrameMovieObject(IconId icon, FrameMoviePlayer player, FrameMoviePlaying playing)
    : icon_(icon), player_(std::move(player)), playing_(std::move(playing)) {
    current_ = playing_.playing.startFrame;
    stopwatchControl(watch_, StopwatchOp::Restart);
    lastStep_ = stopwatchElapsed(watch_);
}

// A standing movie keeps its given rate even at 0; otherwise 0 falls back on the movie's own rate,
// then on the default.
double FrameMovieObject::rate() const {
    if (playing_.playing.rate > 0 || playing_.playing.standing) return playing_.playing.rate;
    const int16_t own = player_.property().framesPerSecond;
    return own > 0 ? own : FrameMovieProperty::kDefaultRate;
}

// In milliseconds. A play timed by a move is shared among its frames, both ends counted: 1000 ms
// over frames 1 to 10 gives 100 each, and never less than 1. By rate, 12 frames a second gives 83.
uint32_t FrameMovieObject::frameInterval() const {
    if (passDuration_ != 0) {
        const int32_t span = std::abs(playing_.playing.endFrame - playing_.playing.startFrame) + 1;
        return std::max<uint32_t>(passDuration_ / uint32_t(span), 1);
    }
    // Every frame at the fastest rate, or at a rate of 0, is a frame at every pass.
    const double perSecond = rate();
    if (perSecond <= 0 || (playing_.everyFrame && perSecond >= MoviePlaying::kFastestRate)) return 0;
    // A frame slower than the clock counts takes as long as it counts, and never wraps round to none.
    const double interval = std::round(double(kMillisecondsPerSecond) / perSecond);
    return interval < double(UINT32_MAX) ? uint32_t(interval) : UINT32_MAX;
}

// The division tests for overflow before multiplying: 5,000,000 frames of 1000 ms would pass 32
// bits, so the result stays at the largest value. An interval of 0 gives 0.
uint32_t FrameMovieObject::framesTime(uint64_t frames) const {
    const uint64_t interval = frameInterval();
    return interval != 0 && frames > UINT32_MAX / interval ? UINT32_MAX : uint32_t(frames * interval);
}

int32_t FrameMovieObject::dueFrame() {
    const MoviePlaying& playing = playing_.playing;
    const int32_t step = playing.endFrame < playing.startFrame ? -1 : 1;
    if (playing.standsOnStart()) {
        finished_ = true;
        return playing.startFrame;
    }
    if (playing_.everyFrame) {
        // However late the call, it goes on by one frame at most, so none is passed over.
        const uint32_t now = stopwatchElapsed(watch_);
        if (now - lastStep_ < frameInterval()) return current_;
        lastStep_ = now;
        const int32_t next = current_ + step;
        // Multiplying by the step makes one test serve both directions. From 10 down to 1, a next
        // frame of 0 gives (0 - 1) * -1 = 1, past the end; 4 gives -3, still inside.
        if ((next - playing.endFrame) * step <= 0) return next;
        ++played_;
        if (playing.times == 0 || played_ < playing.times) return playing.startFrame;
        finished_ = true;
        return playing.endFrame;
    }
    // Every frame as fast as it can, it is not held by its rate of 0.
    if (playing.standing && passDuration_ == 0) return current_;
    // The sign carries the direction: 10 down to 1 is a span of -10, whose positions are added to
    // the start frame.
    const int32_t span = (std::abs(playing.endFrame - playing.startFrame) + 1) * step;
    const uint32_t duration = framesTime(uint64_t(std::abs(span)));
    const std::optional<int32_t> position =
        stopwatchCyclePosition(watch_, duration, span, uint32_t(std::max(playing.times, 0)));
    // At least 1, as the duration is 0 when the interval is.
    played_ = int32_t(stopwatchElapsed(watch_) / std::max<uint32_t>(duration, 1));
    if (position) return playing.startFrame + *position;
    finished_ = true;
    return playing.endFrame;
}

// The current frame is shown again if the player does not hold it yet, as before the first
// decoding.
void FrameMovieObject::show(int32_t frame) {
    if (frame == current_ && player_.heldFrame() == frame) return;
    current_ = frame;
    repaint();
    if (playing_.playing.moved) playing_.playing.moved();
}

// A finished movie answers before any pause is looked at. The calls to finish return at once
// because finish tells the waiting side itself; the path at the end does so only after the last
// frame has been shown.
bool FrameMovieObject::animate(bool) {
    if (finished_) return true;
    if (paused_ || held_) return false;
    if (standsWithItsObject()) {
        finish();
        return true;
    }
    // A condition that holds as it starts keeps it on its start frame.
    if (!std::exchange(begun_, true) && playing_.playing.untilHolds()) {
        finish();
        return true;
    }
    const int32_t frame = dueFrame();
    // The condition is asked only when the frame is about to change, and the frame that was due is
    // still shown.
    if (!finished_ && frame != current_ && playing_.playing.untilHolds()) finished_ = true;
    show(frame);
    if (finished_ && playing_.playing.finished) playing_.playing.finished();
    return finished_;
}

// A decoding failure is reported once, not at every paint. The base drawing stands in only when
// the player holds no frame at all.
void FrameMovieObject::draw(PaintPass& pass) {
    if (!pass.clipTo(bounds_)) return;
    if (!player_.decode(current_) && !std::exchange(reported_, true))
        exIconErrorText(icon_, player_.failure());
    if (player_.heldFrame() < 0) return DisplayObject::draw(pass);
    // The frames keep their own size: bounds that the author has changed for this run show them from the
    // top-left corner, cut off where the bounds end.
    player_.draw(pass.dc, bounds_.topLeft(), playing_.drawing);
}

// Asks the base class by name, since this class's own hitHandle answers None for every point.
DisplayObject* FrameMovieObject::hitTest(Point point) {
    return DisplayObject::hitHandle(point) != ObjectHandle::None ? this : ShownMovie::hitTest(point);
}

// The flag is set before the callback runs, so a callback that calls finish again finds nothing
// left to do.
void FrameMovieObject::finish() {
    if (finished_) return;
    finished_ = true;
    if (playing_.playing.finished) playing_.playing.finished();
}

void FrameMovieObject::followMove(const MovieMove& move, bool anew) {
    const MoviePlaying& playing = playing_.playing;
    finished_ = false;
    if (anew) {
        // A move of 3000 ms with 3 plays gives each play 1000 ms. With 0 plays the movie shows its
        // start frame and is done.
        passDuration_ = playing.times > 0 ? move.duration / uint32_t(playing.times) : 0;
        played_ = 0;
        finished_ = playing.times == 0;
        restartClock();
        show(playing.startFrame);
    } else {
        // Cleared before seek, which reckons the elapsed time from the frame interval and would
        // otherwise use that of the earlier move.
        passDuration_ = 0;
        seek(current_);
    }
    if (!finished_) exObjectSetTimer(*this, 1);
}

// This pause and the script's each have their own stopwatch flag, so ending one does not start a
// clock that the other still holds.
void FrameMovieObject::setPaused(bool held) {
    if (held == held_) return;
    held_ = held;
    stopwatchControl(watch_, held ? StopwatchOp::SetPause2 : StopwatchOp::ClearPause2);
}

// Both pauses are dropped here, unlike in restartClock, and the starting condition will be asked
// again.
void FrameMovieObject::restart() {
    begun_ = false;
    played_ = 0;
    finished_ = false;
    paused_ = false;
    held_ = false;
    stopwatchControl(watch_, StopwatchOp::Restart);
    lastStep_ = 0;
    show(playing_.playing.startFrame);
}

void FrameMovieObject::pause(bool paused) {
    // Stands before the early return, so that a script's play also frees a movie held only by the
    // piece's pause.
    if (!paused) setPaused(false);
    if (paused == paused_) return;
    paused_ = paused;
    stopwatchControl(watch_, paused ? StopwatchOp::SetPause1 : StopwatchOp::ClearPause1);
}

MovieRunState FrameMovieObject::runState() {
    return {.frame = current_,
            .played = played_,
            .finished = finished_,
            .paused = paused_,
            .mode = playing_.drawing.mode};
}

// The play count must be set before seek, which turns it into elapsed time.
void FrameMovieObject::resume(const MovieRunState& state) {
    played_ = state.played;
    finished_ = state.finished;
    playing_.drawing.mode = state.mode;
    seek(state.frame);
    pause(state.paused);
}

// The new range and rate are stored first, as the seek further down reckons with them. A current
// frame inside the new range is kept; one outside it sends the movie to the new start.
void FrameMovieObject::retime(const MoviePlaying& changed, MoviePlays plays) {
    MoviePlaying& playing = playing_.playing;
    playing.startFrame = changed.startFrame;
    playing.endFrame = changed.endFrame;
    // The count of plays of a movie that follows its moves is the move's.
    if (!playing.followsMoves()) playing.times = changed.times;
    playing.timesPerMove = changed.timesPerMove;
    playing.playsNone = changed.playsNone;
    playing.rate = changed.rate;
    playing.standing = changed.standing;
    playing.backwards = changed.backwards;
    if (plays == MoviePlays::CountedAnew) played_ = 0;
    if (plays == MoviePlays::Kept && staysDone(played_)) {
        // Done, it shows its range's start when the range has left its frame out.
        if (!movieRangeHas(playing.startFrame, playing.endFrame, current_)) show(playing.startFrame);
        return;
    }
    begun_ = false;
    finished_ = false;
    if (movieRangeHas(playing.startFrame, playing.endFrame, current_)) {
        seek(current_);
    } else {
        restartClock();
        show(playing.startFrame);
    }
    exObjectSetTimer(*this, 1);
}

// The pauses are set again because restarting the stopwatch drops them. The last step goes back to
// 0 with it: left at 5000 while the clock reads 10, the unsigned difference would wrap round and
// make a frame due at once.
void FrameMovieObject::restartClock() {
    stopwatchControl(watch_, StopwatchOp::Restart);
    if (paused_) stopwatchControl(watch_, StopwatchOp::SetPause1);
    if (held_) stopwatchControl(watch_, StopwatchOp::SetPause2);
    lastStep_ = 0;
}

// For frames 1 to 10 at 100 ms, frame 4 after 2 full plays lies at (2 * 10 + 3) * 100 = 2300 ms,
// from which dueFrame gets 2 plays and frame 4 again.
void FrameMovieObject::seek(int32_t frame) {
    const MoviePlaying& playing = playing_.playing;
    const int32_t from = std::abs(frame - playing.startFrame);
    // The time goes on from the frame, as far into the current play as the frame lies.
    const uint32_t span = uint32_t(std::abs(playing.endFrame - playing.startFrame) + 1);
    stopwatchSetElapsed(watch_, framesTime(uint64_t(std::max(played_, 0)) * span + uint64_t(from)));
    lastStep_ = stopwatchElapsed(watch_);
    show(frame);
}

}  // namespace loom
