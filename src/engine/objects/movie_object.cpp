#include "engine/objects/movie_object.h"

#include <algorithm>
#include <utility>

#include "core/rectangles.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/host.h"
#include "engine/run/session.h"
#include "engine/tracking/live_expressions.h"
#include "graphics/screen/presentation_screen.h"
#include "graphics/screen/rect_list.h"
#include "platform/drawing/blit.h"
#include "storage/icons/icon_properties.h"

namespace loom {
namespace {

enum class RunFlag : uint8_t { Finished = 0x01, Paused = 0x02 };

}  // namespace

void ShownMovie::stepFrame(bool forwards) {
    const int32_t count = frameCount();
    if (count <= 0) return;
    seek(int32_t((int64_t(std::max(currentFrame(), 0)) + (forwards ? 1 : -1) + count) % count));
}

DisplayObject* ShownMovie::hitTest(Point point) { return bounds_.contains(point) ? this : nullptr; }

BoundsChange ShownMovie::withinLeastSize(const BoundsChange& change) const {
    const ResizeHandle handle = resizeHandleOf(change.handle);
    if (handle == ResizeHandle::None) return change;
    const Size least{kLeastPicture.width, kLeastPicture.height + controllerHeight()};
    return {rectDragHandle(bounds_, handle, change.point, least), change.handle, change.point};
}

void ShownMovie::reshape(const BoundsChange& change) { DisplayObject::reshape(withinLeastSize(change)); }

void ShownMovie::drawOutline(Dc dc, const BoundsChange& change, const Rect&, const GraphicStyle& band) {
    const BoundsChange kept = withinLeastSize(change);
    DisplayObject::drawOutline(dc, kept, kept.rect, band);
}

void ShownMovie::changeEnded() {
    const EngineTrailer* trailer = exTrailer(*this);
    // A place beyond what can be stored leaves the old one.
    if (trailer) (void)iconPropSetPoint(trailer->icon, PropertyTag::DisplayPosition, bounds_.topLeft());
}

void ShownMovie::beginChange(const GeometryRecorder& record) {
    DisplayObject::beginChange(record);
    followMoveAgain();
}

void ShownMovie::handOverWaits() { moviePlaying().finished = {}; }

void ShownMovie::followMoveAgain() {
    MoviePlaying& playing = moviePlaying();
    if (!playing.followsMoves()) return;
    const MovieMove move = playing.move();
    if (move.moving) followMove(move, playing.takeMove(move));
}

void ShownMovie::onErase() {
    DisplayObject::onErase();
    // Gone before its end, as when a perpetual response erases it, it ends what waits for it: the flow that
    // waited would otherwise wait for ever with nothing on the screen.
    MoviePlaying& playing = moviePlaying();
    if (!isFinished() && playing.finished) std::exchange(playing.finished, {})();
    if (const EngineTrailer* trailer = exTrailer(*this)) {
        // A script that waits for the movie to end waits no longer for one that has gone.
        exSyncPointReached(SyncMode::Completion, IconType::Movie, trailer->icon);
        exRaiseEvent(RuntimeEvent::MediaPlaying, trailer->icon);
        exRaiseEvent(RuntimeEvent::MediaRate, trailer->icon);
    }
}

bool ShownMovie::standsWithItsObject() {
    const MoviePlaying& playing = moviePlaying();
    return playing.followsMoves() && !playing.move().moving;
}

bool ShownMovie::staysDone(int32_t played) {
    const MoviePlaying& playing = moviePlaying();
    if (!isFinished()) return false;
    const bool playedOut = playing.times > 0 && played >= playing.times;
    return playedOut || playing.standsOnStart() || playing.untilHolds() || standsWithItsObject();
}

Error ShownMovie::saveState(ByteWriter& out) {
    const Error error = DisplayObject::saveState(out);
    const MovieRunState state = runState();
    Flags<RunFlag> flags;
    flags.set(RunFlag::Finished, state.finished);
    flags.set(RunFlag::Paused, state.paused);
    out.i32(state.frame).i32(state.played).u8(flags.bits()).u8(raw(state.mode));
    return error;
}

Error ShownMovie::restoreState(ByteReader& in, IconId owner) {
    if (const Error error = DisplayObject::restoreState(in, owner); failed(error)) return error;
    if (in.atEnd()) return Error::None;
    MovieRunState state;
    state.frame = in.i32();
    state.played = in.i32();
    const auto flags = Flags<RunFlag>::fromBits(in.u8());
    const uint8_t mode = in.u8();
    if (!in.ok() || state.played < 0 || mode > raw(MovieMode::Opaque)) return Error::DamagedFile;
    state.finished = flags.has(RunFlag::Finished);
    state.paused = flags.has(RunFlag::Paused);
    state.mode = MovieMode(mode);
    // The movie may have been imported again since.
    state.frame = std::clamp(state.frame, 0, std::max(frameCount() - 1, 0));
    resume(state);
    return Error::None;
}

MovieObject::MovieObject(std::unique_ptr<DriverMovie> movie, const MoviePlaying& playing)
    : movie_(std::move(movie)), playing_(playing) {
    const XmoCaps caps = movie_->capabilities().value_or(XmoCaps{});
    tellsFrames_ = caps.tellsFrames != 0;
    placesItself_ = caps.ownPlacement != 0;
    mouseEvents_ = caps.mouseEvents != 0;
    keyEvents_ = caps.events != 0;
    interactivity_ = caps.interactivity != 0;
    hasController_ = caps.controller != 0;
    // Only one movie at a time shows its own palette, the first that asks.
    holdsPalette_ = playing_.palette && xmoTakePaletteForce();
    movie_->send(XMO_REALIZE_PALETTE, holdsPalette_ ? 1 : 0);
    tellRate();
}

MovieObject::~MovieObject() {
    if (holdsPalette_) xmoReleasePaletteForce();
    tellShown(false);
    if (!playing_.gone) return;
    // Pixels that the driver lent go back before the movie does.
    heldFrame_.reset();
    picture_ = {};
    playing_.gone(std::move(movie_));
}

void MovieObject::tellShown(bool shown) {
    if (!shown && !toldShown_) return;
    // A driver that places its movie itself is not told where it shows, but is told that it goes.
    if (shown && placesItself_) {
        toldShown_ = true;
        return;
    }
    if (!shown) {
        movie_->send(XMO_STOP, 0);
        movie_->send(XMO_SOUND, 0);
    }
    const Rect client = shown ? bounds_.moved(Point{} - screenGetScrollOrigin()) : Rect{};
    const Window window = shown ? screenWindow() : Window();
    const XmoPlace place{.left = client.left,
                         .top = client.top,
                         .right = client.right,
                         .bottom = client.bottom,
                         .window = intptr_t(window.bits())};
    movie_->sendRecord(XMO_PLACE, place);
    if (shown != toldShown_) movie_->send(XMO_ACTIVATE, shown ? 1 : 0);
    toldShown_ = shown;
}

void MovieObject::reshape(const BoundsChange& change) {
    const Rect before = bounds_;
    ShownMovie::reshape(change);
    if (toldShown_ && bounds_ != before) tellShown(true);
}

void MovieObject::changeEnded() {
    ShownMovie::changeEnded();
    if (playing_.resized) playing_.resized({bounds_.width(), bounds_.height() - playing_.controllerHeight});
}

bool MovieObject::drawHeldFrame(PaintPass& pass) {
    if (!heldFrame_ || heldFrameNumber_ != shownFrame_) {
        heldFrame_ = movie_->holdFrame({pass.dc, bounds_});
        heldFrameNumber_ = shownFrame_;
    }
    if (!heldFrame_ || heldFrame_->size() != pictureSize_) return false;
    const auto write = [held = heldFrame_](const Rect& part, Pixel* first, int stride) {
        (void)held->write(part, first, stride);
    };
    return writePixelsLater(pass.dc, bounds_, std::make_shared<const PixelWriter>(write));
}

bool MovieObject::drawStraight(PaintPass& pass) {
    if (pictureSize_.empty() || pictureSize_ != bounds_.size() || notWrittenFrame_ == shownFrame_)
        return false;
    if (drawHeldFrame(pass)) return true;
    bool written = true;
    const bool writable = writePixels(pass.dc, bounds_, [&](const Rect& part, Pixel* first, int stride) {
        written = written && movie_->pictureInto(part, first, stride, {pass.dc, bounds_}) == pictureSize_;
    });
    if (writable && written) return true;
    notWrittenFrame_ = shownFrame_;
    return false;
}

void MovieObject::draw(PaintPass& pass) {
    if (!pass.clipTo(bounds_)) return;
    // A picture of the movie's own size is written by the driver straight where it shows, at every paint,
    // which spares a copy of each frame.
    if (drawStraight(pass)) {
        hasPicture_ = true;
        picture_ = {};
        pictureTaken_ = false;
        return;
    }
    // Otherwise the picture is taken from the driver once a frame, with the part that is painted; every
    // paint until the next frame draws it, and one that needs more of it asks again.
    const Rect part = pictureSize_.empty() ? Rect{} : pictureArea(rlistIntersectBounds(pass.areas, bounds_));
    if (!pictureTaken_ || pictureFrame_ != shownFrame_ || !picturePart_.contains(part)) {
        const bool sameFrame = pictureTaken_ && pictureFrame_ == shownFrame_;
        const Rect asked = sameFrame && !part.empty() ? part.united(picturePart_) : part;
        picture_ = movie_->picture(asked, {pass.dc, bounds_});
        pictureSize_ = picture_.size();
        picturePart_ = asked.empty() ? picture_.bounds() : asked;
        pictureFrame_ = shownFrame_;
        pictureTaken_ = true;
    }
    hasPicture_ = bool(picture_);
    if (!picture_) return DisplayObject::draw(pass);
    stretchBlit(pass.dc, bounds_, picture_, picture_.bounds());
}

Rect MovieObject::pictureArea(const Rect& shown) const {
    if (shown.empty() || bounds_.empty()) return {};
    // A stretched picture is sampled near the scaled edges, so a pixel more is taken on each side.
    const auto scale = [](int at, int from, int span, int size, int margin) {
        return std::clamp(int((int64_t(at - from) * size) / span) + margin, 0, size);
    };
    return {scale(shown.left, bounds_.left, bounds_.width(), pictureSize_.width, -1),
            scale(shown.top, bounds_.top, bounds_.height(), pictureSize_.height, -1),
            scale(shown.right, bounds_.left, bounds_.width(), pictureSize_.width, 2),
            scale(shown.bottom, bounds_.top, bounds_.height(), pictureSize_.height, 2)};
}

void MovieObject::goToStart() {
    if (!toldShown_) tellShown(true);
    movie_->send(XMO_GO_TO_FRAME, playing_.startFrame);
    started_ = true;
}

void MovieObject::startPlay() {
    goToStart();
    if (playing_.controller != MovieController::Pause && !playing_.standing) playOn();
}

void MovieObject::playOn() {
    XmoPlayTo target{.frame = playing_.endFrame,
                     .forwards = playing_.startFrame <= playing_.endFrame ? 1 : 0};
    movie_->sendRecord(XMO_PLAY_TO, target);
}

void MovieObject::showFrame() {
    const int32_t frame = movie_->currentFrame();
    if (frame == shownFrame_) return;
    shownFrame_ = frame;
    repaint();
    if (playing_.moved) playing_.moved();
}

void MovieObject::restart() {
    movie_->send(XMO_STOP, 0);
    played_ = 0;
    started_ = false;
    finished_ = false;
    paused_ = false;
    held_ = false;
    // It starts at the next pass, which may not be coming.
    presentationHooks().startMotionTask();
}

void MovieObject::followHolds(bool wasStopped) {
    if (isStopped() == wasStopped || finished_ || !started_) return;
    if (isStopped()) {
        playsOnAfterHold_ = !isControlled() || movie_->send(XMO_HAS_ENDED) == 0;
        movie_->send(XMO_STOP, held_ ? 1 : 0);
    } else {
        // The learner may have stopped a controlled movie; it stays so.
        if (playsOnAfterHold_ && !playing_.standing) playOn();
        presentationHooks().startMotionTask();
    }
    showFrame();
}

void MovieObject::pause(bool paused) {
    const bool wasStopped = isStopped();
    paused_ = paused;
    if (!paused) held_ = false;
    followHolds(wasStopped);
}

void MovieObject::setPaused(bool held) {
    const bool wasStopped = isStopped();
    held_ = held;
    // Its controller shows while the author edits the piece.
    if (hasController_) movie_->send(XMO_EDIT_CONTROLLER, held ? 1 : 0);
    followHolds(wasStopped);
}

bool MovieObject::playsNow() {
    if (!started_ || finished_ || isStopped() || playing_.standing) return false;
    return !isControlled() || movie_->send(XMO_HAS_ENDED) == 0;
}

void MovieObject::seek(int32_t frame) {
    const bool plays = playsNow();
    if (plays) movie_->send(XMO_STOP, 0);
    movie_->send(XMO_GO_TO_FRAME, frame);
    if (plays) playOn();
    showFrame();
}

void MovieObject::stepFrame(bool forwards) {
    const int32_t frame = movie_->currentFrame();
    if (!forwards || frame < 0 || frame + 1 >= movie_->frameCount()) return ShownMovie::stepFrame(forwards);
    const bool plays = playsNow();
    if (plays) movie_->send(XMO_STOP, 0);
    if (movie_->send(XMO_STEP, 1) != XMO_OK) movie_->send(XMO_GO_TO_FRAME, frame + 1);
    if (plays) playOn();
    showFrame();
}

void MovieObject::retime(const MoviePlaying& changed, MoviePlays counting) {
    const bool played = playsNow();
    playing_.startFrame = changed.startFrame;
    playing_.endFrame = changed.endFrame;
    // The count of plays of a movie that follows its moves is the move's.
    if (!playing_.followsMoves()) playing_.times = changed.times;
    playing_.timesPerMove = changed.timesPerMove;
    playing_.playsNone = changed.playsNone;
    playing_.rate = changed.rate;
    playing_.standing = changed.standing;
    playing_.backwards = changed.backwards;
    tellRate();
    if (counting == MoviePlays::CountedAnew) played_ = 0;
    if (counting == MoviePlays::Kept && staysDone(played_)) {
        // Done, it shows its range's start when the range has left its frame out.
        if (started_ && !movieRangeHas(playing_.startFrame, playing_.endFrame, movie_->currentFrame())) {
            movie_->send(XMO_GO_TO_FRAME, playing_.startFrame);
            showFrame();
        }
        return;
    }
    finished_ = false;
    if (!started_) return;
    if (playing_.untilHolds()) return finish();
    const bool plays = playsNow();
    if (played) movie_->send(XMO_STOP, 0);
    if (!movieRangeHas(playing_.startFrame, playing_.endFrame, movie_->currentFrame()))
        movie_->send(XMO_GO_TO_FRAME, playing_.startFrame);
    if (plays) playOn();
    showFrame();
    presentationHooks().startMotionTask();
}

double MovieObject::ownRate() {
    const std::optional<XmoMovieInfo> info = movie_->info();
    if (!info) return 0;
    return info->framesPerSecond != 0 ? info->framesPerSecond : playing_.storedRate;
}

void MovieObject::tellRate() {
    double rate = playing_.rate;
    if (rate == 0 && !playing_.standing && playing_.storedRate > 0) {
        const std::optional<XmoMovieInfo> info = movie_->info();
        if (info && info->framesPerSecond == 0) rate = playing_.storedRate;
    }
    if (rate > 0) movie_->sendRecord(XMO_RATE, rate);
}

double MovieObject::framesPerSecond() {
    const double rate = playing_.rate > 0 || playing_.standing ? playing_.rate : ownRate();
    return playing_.backwards ? -rate : rate;
}

void MovieObject::finish() {
    if (finished_) return;
    movie_->send(XMO_STOP, 0);
    finished_ = true;
    if (playing_.finished) playing_.finished();
}

void MovieObject::followMove(const MovieMove&, bool anew) {
    played_ = 0;
    if (anew || !started_) goToStart();
    finished_ = playing_.times == 0 && anew;
    // Held by a pause, it plays once that lets it go.
    if (!finished_ && !isStopped()) playOn();
    showFrame();
    if (!finished_) exObjectSetTimer(*this, 1);
}

bool MovieObject::animate(bool) {
    if (finished_) return true;
    if (isStopped()) return false;
    // One under a controller is the learner's to play.
    const bool oneFrame =
        (playing_.standsOnStart() || (!started_ && playing_.untilHolds())) && !isControlled();
    if (standsWithItsObject() || oneFrame) {
        if (!started_) goToStart();
        finish();
    } else if (!started_) {
        startPlay();
    } else if (!isControlled() && !playing_.standing && movie_->send(XMO_HAS_ENDED) != 0) {
        ++played_;
        const bool enough = playing_.times > 0 && played_ >= playing_.times;
        if (enough || playing_.untilHolds()) {
            finish();
        } else {
            startPlay();
        }
    }
    showFrame();
    return finished_;
}

bool MovieObject::awaitsItsMedia() const {
    // Stopped, it plays on only when told to; playing forwards, the driver tells of every frame and the end.
    return started_ && !finished_ &&
           (isStopped() || (tellsFrames_ && (isControlled() || playing_.startFrame <= playing_.endFrame)));
}

}  // namespace loom

namespace loom {

MovieRunState MovieObject::runState() {
    return {.frame = std::max(movie_->currentFrame(), 0),
            .played = played_,
            .finished = finished_,
            .paused = paused_};
}

void MovieObject::resume(const MovieRunState& state) {
    played_ = state.played;
    finished_ = state.finished;
    paused_ = state.paused;
    tellShown(true);
    movie_->send(XMO_GO_TO_FRAME, state.frame);
    // It plays on from the frame, not from its start frame.
    started_ = true;
    if (!finished_ && !paused_) playOn();
    showFrame();
}

}  // namespace loom
