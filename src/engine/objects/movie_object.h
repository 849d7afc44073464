#pragma once

#include <algorithm>

// A driver movie on the screen: it shows the driver's current frame and plays the movie as often as its
// icon asks, or while a move carries it, stepped by the presentation's motion clock.

#include <functional>
#include <memory>

#include "graphics/display/display_object.h"
#include "media/movies/movie_drivers.h"
#include "storage/icons/icon_options.h"

namespace loom {

/// How a movie goes with the moves of its own object: "Only While in Motion" plays while it moves, and
/// "Times/Cycle" plays its range so many times over each move.
enum class MovieFollows : uint8_t { None, WhileMoving, TimesPerMove };

/// The move of a movie's object: none while it is idle.
struct MovieMove {
    bool moving = false;
    uint32_t duration = 0;  ///< In milliseconds; 0 when it is dragged or its time is not known.
};

/// Whether the frame lies between the two ends of the range, in either order.
inline bool movieRangeHas(int32_t startFrame, int32_t endFrame, int32_t frame) {
    return frame >= std::min(startFrame, endFrame) && frame <= std::max(startFrame, endFrame);
}

/// A driver's own controller, under which the learner plays the movie: it waits to be played, or plays at
/// once.
enum class MovieController : uint8_t { None = 0, Pause = XMO_CONTROLLER_PAUSE, Play = XMO_CONTROLLER_PLAY };

struct MoviePlaying {
    /// No movie plays faster than this, in frames a second.
    static constexpr double kFastestRate = 240;

    int32_t startFrame = 0;  ///< 0 is the first.
    int32_t endFrame = 0;
    int32_t times = 1;  ///< 0 plays until the movie is stopped.
    /// Asked to play no times, as "Fixed Number of Times" with a count of 0 or below.
    bool playsNone = false;
    double rate = 0;  ///< Frames a second; 0 for the movie's own.
    /// The rate that the movie's header keeps: the movie's own for a driver that tells 0.
    double storedRate = 0;
    /// The icon's rate is 0: the movie stands on its frame, neither playing nor done.
    bool standing = false;
    bool backwards = false;  ///< The icon's rate was negative, so the ends of the range were swapped.
    /// The icon asks for the movie's own palette ("Use Movie Palette").
    bool palette = false;
    /// Asked as the movie starts and after every play when it is set; true stops the movie, so that one
    /// whose condition already holds shows its start frame and is done at once.
    std::function<bool()> until;
    /// Called once, when the movie has played enough or is stopped.
    std::function<void()> finished;
    /// Called whenever another frame is shown, so that what depends on the position is looked at again.
    std::function<void()> moved;
    MovieFollows follows = MovieFollows::None;
    int32_t timesPerMove = 0;
    /// Asked by a movie that follows its moves.
    std::function<MovieMove()> move;
    /// Under a controller the movie is started, or not, and then left to the learner: it never ends by
    /// itself.
    MovieController controller = MovieController::None;
    int32_t controllerHeight = 0;  ///< Below the picture, within the bounds.
    /// Told the size of the picture, without the controller below it, whenever the author has changed the
    /// movie's place or size.
    std::function<void(Size)> resized;
    /// Given the driver's movie, hidden, when it is no longer shown; without it the movie closes.
    std::function<void(std::unique_ptr<DriverMovie>)> gone;

    bool followsMoves() const { return follows != MovieFollows::None && move; }
    /// It shows its start frame and is done at once: its range is one frame, however often it is to play,
    /// or it is to play no times.
    bool standsOnStart() const { return startFrame == endFrame || playsNone; }
    bool untilHolds() const { return until && until(); }
    /// A move of its object has started: "Times/Cycle" on a timed move plays the range anew, as many times
    /// as the icon says, and answers true; otherwise the movie plays on repeatedly from where it is.
    bool takeMove(const MovieMove& started) {
        const bool anew = follows == MovieFollows::TimesPerMove && started.duration != 0;
        times = anew ? std::max(timesPerMove, 0) : 0;
        return anew;
    }
};

/// Whether a movie that takes another range or rate keeps the plays it has made, as while a tracked
/// expression changes, or counts them from none, as a new count of plays or a new showing does.
enum class MoviePlays : uint8_t { CountedAnew, Kept };

/// What a saved run keeps of a movie beside its place on the screen.
struct MovieRunState {
    int32_t frame = 0;  ///< 0 is the first.
    int32_t played = 0;
    bool finished = false;
    bool paused = false;                 ///< By a script.
    MovieMode mode = MovieMode::Opaque;  ///< What frames kept in the course are drawn in.
};

/// A movie on the screen, as scripts see it, whether a driver plays it or its frames are in the course.
class ShownMovie : public DisplayObject {
public:
    /// Large enough for all eight handles to be told apart.
    static constexpr Size kLeastPicture{16, 16};

    virtual int32_t timesPlayed() const = 0;
    virtual bool isFinished() const = 0;
    /// Stops the movie where it is; it counts as finished.
    virtual void finish() = 0;
    /// Plays it again from the start frame, as when it was shown.
    virtual void restart() = 0;
    /// Holds the movie at its frame, or lets it play on from there.
    virtual void pause(bool paused) = 0;
    virtual bool isPaused() const = 0;
    /// Shows the frame (0 the first); a movie that plays goes on from there.
    virtual void seek(int32_t frame) = 0;
    /// Shows the next frame, or the one before, round from the last frame to the first and back.
    virtual void stepFrame(bool forwards);
    /// Takes another range, count of plays and rate while it is shown, and plays them out: from the frame it
    /// shows when that lies in the range, else from the range's start. With its plays kept, a movie that is
    /// done stays so while they are used up, its condition holds or it stands on one frame.
    virtual void retime(const MoviePlaying& playing, MoviePlays plays) = 0;
    /// -1 when it cannot be told.
    virtual int32_t currentFrame() = 0;
    virtual int32_t frameCount() = 0;
    /// The rate it plays at: the icon's, else the movie's own; negative when the icon's rate is.
    virtual double framesPerSecond() = 0;

    /// Anywhere within its bounds, so that the author can pick it and the learner drag it.
    DisplayObject* hitTest(Point point) override;
    /// A handle that the author drags leaves it no smaller than `kLeastPicture` above its controller, and
    /// never turns it over.
    void reshape(const BoundsChange& change) override;
    void drawOutline(Dc dc, const BoundsChange& change, const Rect& outline,
                     const GraphicStyle& band) override;
    /// Where the author has put it is kept with its icon, for the next run to show it there.
    void changeEnded() override;
    /// A movie that follows the moves of its object starts to play as a move starts.
    void beginChange(const GeometryRecorder& record) override;
    /// Another movie of its icon takes its place on the screen: what waits for this one to end waits for that
    /// one, not for this one to go.
    void handOverWaits();
    /// A movie that follows the move of its object that is under way plays for it again as the move's start
    /// asks, with the count and range that it has now.
    void followMoveAgain();

    Error saveState(ByteWriter& out) override;
    /// What was saved before runs kept their movies' playing has none of it; such a movie plays from its
    /// start.
    Error restoreState(ByteReader& in, IconId owner) override;

protected:
    /// What reads whether the movie plays is looked at again once it has gone.
    void onErase() override;
    /// Of a controller below the picture, within the bounds.
    virtual int32_t controllerHeight() const { return 0; }
    virtual MovieRunState runState() = 0;
    /// Goes on as the run was saved; the frame is one that the movie has.
    virtual void resume(const MovieRunState& state) = 0;
    virtual MoviePlaying& moviePlaying() = 0;
    /// A move that the movie follows has started: it plays from its start frame when `anew`, else on from
    /// its frame, until the move ends.
    virtual void followMove(const MovieMove& move, bool anew) = 0;
    /// It follows the moves of its object, which stands: it is to stop where it is, or to stand on its start
    /// frame until a move comes.
    bool standsWithItsObject();
    /// It is done and stays so after taking other settings with `played` plays kept.
    bool staysDone(int32_t played);

private:
    /// A change by a handle, kept to the least size.
    BoundsChange withinLeastSize(const BoundsChange& change) const;
};

class MovieObject : public ShownMovie {
public:
    MovieObject(std::unique_ptr<DriverMovie> movie, const MoviePlaying& playing);
    ~MovieObject() override;

    DriverMovie& movie() { return *movie_; }
    int32_t timesPlayed() const override { return played_; }
    bool isFinished() const override { return finished_; }
    void finish() override;
    void restart() override;
    void pause(bool paused) override;
    bool isPaused() const override { return paused_; }
    void seek(int32_t frame) override;
    /// A step on goes to the driver as a step, where it is not round to the first frame.
    void stepFrame(bool forwards) override;
    void retime(const MoviePlaying& playing, MoviePlays plays) override;
    int32_t currentFrame() override { return movie_->currentFrame(); }
    int32_t frameCount() override { return movie_->frameCount(); }
    double framesPerSecond() override;

    void draw(PaintPass& pass) override;
    bool animate(bool stepDue) override;
    bool awaitsItsMedia() const override;
    /// While the piece is paused the movie stands still.
    void setPaused(bool held) override;
    /// The driver is told of its new place.
    void reshape(const BoundsChange& change) override;
    /// A new size is kept with the icon too.
    void changeEnded() override;
    bool isPickable() const override { return false; }
    /// Once it has a picture: the driver's pixels are opaque and stretched over the whole bounds.
    bool coversBounds() const override {
        return isShown() && hasPicture_ && !flags.has(ObjectFlag::DrawFailed);
    }
    bool mayDrawOnWindow() const override { return true; }

    // Input goes to a driver that asks for it, in the client coordinates of the window it was placed in.

    bool mouseDown(const ObjectMouse& mouse) override;
    void mouseMoved(const ObjectMouse& mouse) override;
    void mouseUp(const ObjectMouse& mouse) override;
    bool setFocused(bool focused, Dc dc) override;
    bool keyInput(ObjectKey kind, uint32_t code) override;
    /// What an input method committed, offered while the movie has the focus; true when the driver took it.
    bool takeComposedText(std::string_view text);
    /// Asked while the mouse is over the movie: whether the pointer stays as the driver set it. Only a move
    /// is told to the driver; otherwise its last answer holds.
    bool keepsPointer(Point point, bool hasMoved);

protected:
    int32_t controllerHeight() const override { return playing_.controllerHeight; }
    MovieRunState runState() override;
    void resume(const MovieRunState& state) override;
    MoviePlaying& moviePlaying() override { return playing_; }
    void followMove(const MovieMove& move, bool anew) override;

private:
    /// Shows the start frame, telling the driver where first.
    void goToStart();
    void startPlay();
    /// Tells the driver where in the presentation window its movie is shown, or that it is hidden, unless
    /// the driver places it itself.
    void tellShown(bool shown);
    void playOn();
    /// The rate the movie plays at when its icon gives none: the driver's, else the one its header keeps; 0
    /// when the driver cannot say.
    double ownRate();
    /// Tells the driver the icon's rate, or the header's when the driver has none of its own.
    void tellRate();
    void showFrame();
    /// A mouse or key message with its record; 0 when the driver did not take it.
    int16_t sendPoint(int32_t message, Point point);
    int16_t sendKey(int32_t message, uint32_t code);
    /// Stops or plays on when a script's pause or the piece's has changed that.
    void followHolds(bool wasStopped);
    bool isStopped() const { return paused_ || held_; }
    bool isControlled() const { return playing_.controller != MovieController::None; }
    /// Whether the movie plays now: as the piece has it, or for a controlled one, as the driver says.
    bool playsNow();
    /// The part of the picture that a part of the bounds shows.
    Rect pictureArea(const Rect& shown) const;
    /// Has the driver write the frame straight where it shows, when the picture is as large as the bounds;
    /// false when it did not write all of it.
    bool drawStraight(PaintPass& pass);
    /// Hands the frame, held by the driver, to the pass's context to write when it is needed; false when
    /// the driver cannot hold it or the context does not take it.
    bool drawHeldFrame(PaintPass& pass);

    std::unique_ptr<DriverMovie> movie_;
    MoviePlaying playing_;
    int32_t played_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool paused_ = false;
    bool held_ = false;         ///< By the piece's pause; a script's play or pause lets it go.
    bool tellsFrames_ = false;  ///< The driver tells of each frame while it plays forwards.
    bool placesItself_ = false;
    bool mouseEvents_ = false;    ///< The driver takes mouse events.
    bool keyEvents_ = false;      ///< The driver takes keys, the focus and window messages.
    bool interactivity_ = false;  ///< The driver plays what the icon's interactivity setting asks.
    bool keptPointer_ = false;
    bool hasController_ = false;
    /// This movie sends the program's palette to the background while it shows its own.
    bool holdsPalette_ = false;
    bool playsOnAfterHold_ = true;  ///< Not for a controlled movie that was not playing when it was stopped.
    bool toldShown_ = false;
    int32_t shownFrame_ = -1;
    // The picture of `pictureFrame_`, which may be the driver's own pixels: it goes before the movie. Only
    // `picturePart_` of it need be there.
    Bitmap picture_;
    Size pictureSize_{};
    Rect picturePart_{};
    int32_t pictureFrame_ = -1;
    bool pictureTaken_ = false;
    bool hasPicture_ = false;       ///< The last paint drew the frame.
    int32_t notWrittenFrame_ = -1;  ///< The driver did not write this frame straight where it shows.
    std::shared_ptr<const HeldMovieFrame> heldFrame_;  ///< of `heldFrameNumber_`, kept for every paint of it
    int32_t heldFrameNumber_ = -1;
};

}  // namespace loom
