#pragma once

// One movie file played through a media pipeline whose pictures the driver collects. Nothing runs on its
// own behalf: the pipeline's messages and pictures are taken whenever the driver is asked something, and
// the pipeline at most tells that there is something new to take.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "movie_picture.h"

namespace movies {

class MoviePipeline {
public:
    /// Opens the file and shows its first frame; null when it cannot be played.
    static std::unique_ptr<MoviePipeline> open(const std::string& hostPath);
    ~MoviePipeline();

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    double framesPerSecond() const { return framesPerSecond_; }
    int32_t frameCount() const { return frameCount_; }
    bool hasPicture() const { return width_ > 0 && height_ > 0; }

    /// Takes what the pipeline has delivered since the last call.
    void poll();
    /// `tell` is called, on the pipeline's own threads, whenever a frame arrives or the movie ends or
    /// fails; it must do no more than note it. Playing backwards is told nothing.
    void tellChanges(std::function<void()> tell);
    int32_t currentFrame();
    bool isPlaying();

    /// Shows the frame, paused; false when the pipeline refuses the seek.
    bool goToFrame(int32_t frame);
    /// Plays from the current frame up to and including `frame`, or down to it.
    bool playTo(int32_t frame, bool forwards);
    void stop();
    void setRate(double framesPerSecond);
    void setSound(bool on);

    /// The picture of the current frame, made when it is first asked for, with at least the part wanted.
    const Picture& picture(const FramePart& wanted);
    /// Writes a part of the current frame's picture to `target`; see `PictureMaker::makeInto`.
    std::optional<FrameSize> pictureInto(const FramePart& part, uint32_t* target, int32_t stride);
    /// The current frame, kept for writing later; none without a picture.
    std::shared_ptr<const HeldFrame> heldFrame();

private:
    struct Gst;
    MoviePipeline() = default;
    bool start(const std::string& hostPath);
    bool seekTo(int32_t frame, int32_t stopFrame, double speed);
    bool waitForPreroll();
    void pausePipeline();
    void takeSample(void* sample);
    void stepBackwards();

    std::unique_ptr<Gst> gst_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    double framesPerSecond_ = 0;
    int64_t frameDuration_ = 0;  ///< Nanoseconds.
    int32_t frameCount_ = 0;
    int32_t frame_ = 0;
    double rate_ = 0;  ///< Frames a second asked for; 0 plays at the movie's own.
    bool playing_ = false;
    // Playing backwards is a run of seeks timed by the clock.
    bool backwards_ = false;
    // Playing was asked for, and no frame has played since.
    bool startingToPlay_ = false;
    // The frame shown was gone to, and has not played yet.
    bool sought_ = false;
    int32_t backStart_ = 0;
    int32_t backTarget_ = 0;
    int64_t backStartTime_ = 0;
    PictureMaker pictures_;
    Picture picture_;
    bool pictureStale_ = true;
};

}  // namespace movies
