#pragma once

// A frame movie on the screen: its frames are in the course, and the presentation's clock decides which one
// is due. With "Play Every Frame" each frame is shown in turn; otherwise the frame follows the time, and
// frames that come too late are passed over.

#include "core/time/stopwatch.h"
#include "engine/objects/movie_object.h"
#include "graphics/movies/frame_playback.h"

namespace loom {

struct FrameMoviePlaying {
    MoviePlaying playing;
    bool everyFrame = false;
    FrameMoviePlayer::Drawing drawing;
};

class FrameMovieObject : public ShownMovie {
public:
    FrameMovieObject(IconId icon, FrameMoviePlayer player, FrameMoviePlaying playing);

    int32_t timesPlayed() const override { return played_; }
    bool isFinished() const override { return finished_; }
    void finish() override;
    void restart() override;
    void pause(bool paused) override;
    bool isPaused() const override { return paused_; }
    void seek(int32_t frame) override;
    void retime(const MoviePlaying& playing, MoviePlays plays) override;
    int32_t currentFrame() override { return current_; }
    int32_t frameCount() override { return player_.frameCount(); }
    double framesPerSecond() override { return playing_.playing.backwards ? -rate() : rate(); }

    void draw(PaintPass& pass) override;
    bool animate(bool stepDue) override;
    /// While the piece is paused its time stands still.
    void setPaused(bool held) override;
    bool isPickable() const override { return false; }
    /// Its handles are shown but never taken: a press on one takes the whole movie, which keeps its size.
    ObjectHandle hitHandle(Point) override { return ObjectHandle::None; }
    DisplayObject* hitTest(Point point) override;

protected:
    MovieRunState runState() override;
    void resume(const MovieRunState& state) override;
    MoviePlaying& moviePlaying() override { return playing_.playing; }
    /// "Times/Cycle" plays its range so many times over the time of the move.
    void followMove(const MovieMove& move, bool anew) override;

private:
    double rate() const;
    uint32_t frameInterval() const;
    /// Of so many frames at the interval, in milliseconds; as long as the clock counts at most.
    uint32_t framesTime(uint64_t frames) const;
    /// The frame that the time asks for, and whether the plays are done.
    int32_t dueFrame();
    void show(int32_t frame);
    /// Times the movie from none again; a pause that holds it holds the new time too.
    void restartClock();

    IconId icon_;
    FrameMoviePlayer player_;
    FrameMoviePlaying playing_;
    Stopwatch watch_;
    uint32_t lastStep_ = 0;
    int32_t current_ = 0;
    int32_t played_ = 0;
    bool finished_ = false;
    bool paused_ = false;
    bool held_ = false;  ///< By the piece's pause; a script's play or pause lets it go.
    bool reported_ = false;
    bool begun_ = false;         ///< It has been asked whether its condition holds as it starts.
    uint32_t passDuration_ = 0;  ///< Of one play over a move, for "Times/Cycle"; 0 to follow the rate.
};

}  // namespace loom
