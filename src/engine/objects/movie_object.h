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

    void draw(PaintPass& pass) override;
    bool animate(bool stepDue) override;
    bool isPickable() const override { return false; }

private:
    void startPlay();

    std::unique_ptr<DriverMovie> movie_;
    MoviePlaying playing_;
    int32_t played_ = 0;
    bool started_ = false;
    bool finished_ = false;
    int32_t shownFrame_ = -1;
};

}  // namespace loom
