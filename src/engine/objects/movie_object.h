#pragma once

// A driver movie on the screen: it shows the driver's current frame and plays the movie as often as its
// icon asks, stepped by the presentation's motion clock.

#include <functional>
#include <memory>

#include "graphics/display/display_object.h"
#include "media/movies/movie_drivers.h"

namespace loom {

struct MoviePlaying {
    int32_t startFrame = 0;  ///< 0 is the first.
    int32_t endFrame = 0;
    int32_t times = 1;  ///< 0 plays until the movie is stopped.
    double rate = 0;    ///< Frames a second; 0 for the movie's own.
    /// Asked after every play when it is set; true stops the movie.
    std::function<bool()> until;
    /// Called once, when the movie has played enough or is stopped.
    std::function<void()> finished;
};

class MovieObject : public DisplayObject {
public:
    MovieObject(std::unique_ptr<DriverMovie> movie, const MoviePlaying& playing);
    ~MovieObject() override;

    DriverMovie& movie() { return *movie_; }
    int32_t timesPlayed() const { return played_; }
    bool isFinished() const { return finished_; }
    /// Stops the movie where it is; it counts as finished.
    void finish();
    /// Plays it again from the start frame, as when it was shown.
    void restart();
    /// Holds the movie at its frame, or lets it play on from there.
    void pause(bool paused);
    bool isPaused() const { return paused_; }
    /// Shows the frame (0 the first); a movie that plays goes on from there.
    void seek(int32_t frame);
    int32_t currentFrame() { return movie_->currentFrame(); }
    double rate() const { return playing_.rate; }

    void draw(PaintPass& pass) override;
    bool animate(bool stepDue) override;
    bool isPickable() const override { return false; }

private:
    void startPlay();
    void playOn();
    void showFrame();

    std::unique_ptr<DriverMovie> movie_;
    MoviePlaying playing_;
    int32_t played_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool paused_ = false;
    int32_t shownFrame_ = -1;
};

}  // namespace loom
