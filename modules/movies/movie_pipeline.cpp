#include "movie_pipeline.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <utility>

namespace movies {

namespace {

/// How long opening and a paused seek may take before the movie counts as unplayable.
constexpr GstClockTime kPrerollTimeout = 10 * GST_SECOND;
constexpr double kDefaultFramesPerSecond = 30.0;
/// How long a stop right after the start of playing waits for the first frame to play.
constexpr GstClockTime kFirstFrameTimeout = 2 * GST_SECOND;

bool initialise() {
    static const bool ready = gst_init_check(nullptr, nullptr, nullptr);
    return ready;
}

}  // namespace

struct MoviePipeline::Gst {
    GstElement* playbin = nullptr;
    GstElement* sink = nullptr;  // owned by the playbin
    GstBus* bus = nullptr;
    // The frame shown: its buffer, and the caps that describe it.
    GstBuffer* buffer = nullptr;
    GstCaps* caps = nullptr;
    // Called from the pipeline's threads until the playbin has stopped, before this goes.
    std::function<void()> tell;
    // Once the pipeline's threads tell of what they deliver, the sink and the end are looked at only when
    // they have: a frame is waiting in the sink, or the movie ended or failed.
    bool told = false;
    std::atomic<bool> sampleWaiting = false;
    std::atomic<bool> ended = false;

    ~Gst() {
        if (buffer) gst_buffer_unref(buffer);
        if (caps) gst_caps_unref(caps);
        if (playbin) {
            gst_element_set_state(playbin, GST_STATE_NULL);
            gst_object_unref(playbin);
        }
        if (bus) gst_object_unref(bus);
    }

    /// Takes the ends and failures posted on the bus, and lets every other message go; true when there
    /// was an end or failure.
    bool takeEnds() {
        bool any = false;
        while (GstMessage* message = gst_bus_pop_filtered(bus, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
            any = true;
            gst_message_unref(message);
        }
        return any;
    }
};

std::unique_ptr<MoviePipeline> MoviePipeline::open(const std::string& hostPath) {
    if (!initialise()) return nullptr;
    std::unique_ptr<MoviePipeline> movie(new MoviePipeline);
    if (!movie->start(hostPath)) return nullptr;
    return movie;
}

MoviePipeline::~MoviePipeline() = default;

bool MoviePipeline::start(const std::string& hostPath) {
    gst_ = std::make_unique<Gst>();
    gchar* uri = gst_filename_to_uri(hostPath.c_str(), nullptr);
    if (!uri) return false;
    gst_->playbin = gst_element_factory_make("playbin", nullptr);
    gst_->sink = gst_element_factory_make("appsink", nullptr);
    if (!gst_->playbin || !gst_->sink) {
        g_free(uri);
        if (gst_->sink) gst_object_unref(gst_->sink);
        return false;
    }
    gst_object_ref_sink(gst_->playbin);
    gst_->bus = gst_element_get_bus(gst_->playbin);
    // Frames come as the decoder makes them where they can, to be made pixels once each, when shown.
    GstCaps* caps = gst_caps_from_string((std::string("video/x-raw, format=(string)") + PictureMaker::kFormats).c_str());
    // The newest picture is the one shown; older ones are dropped rather than block the decoder.
    g_object_set(gst_->sink, "caps", caps, "max-buffers", 1u, "drop", TRUE, "sync", TRUE, nullptr);
    gst_caps_unref(caps);
    g_object_set(gst_->playbin, "uri", uri, "video-sink", gst_->sink, nullptr);
    g_free(uri);
    // Subtitles are not part of a movie's picture.
    guint flags = 0;
    g_object_get(gst_->playbin, "flags", &flags, nullptr);
    g_object_set(gst_->playbin, "flags", flags & ~guint(1u << 2), nullptr);

    if (gst_element_set_state(gst_->playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) return false;
    if (!waitForPreroll()) return false;

    gint videoStreams = 0;
    gint audioStreams = 0;
    g_object_get(gst_->playbin, "n-video", &videoStreams, "n-audio", &audioStreams, nullptr);
    // A header whose picture has no frame, or that leads to nothing to play, is all there is of a
    // damaged file.
    if (!gst_->buffer && (videoStreams > 0 || audioStreams == 0)) return false;
    if (videoStreams > 0 && gst_->buffer && gst_->caps) {
        GstVideoInfo info;
        if (gst_video_info_from_caps(&info, gst_->caps)) {
            width_ = GST_VIDEO_INFO_WIDTH(&info);
            height_ = GST_VIDEO_INFO_HEIGHT(&info);
            if (GST_VIDEO_INFO_FPS_N(&info) > 0 && GST_VIDEO_INFO_FPS_D(&info) > 0)
                framesPerSecond_ = double(GST_VIDEO_INFO_FPS_N(&info)) / GST_VIDEO_INFO_FPS_D(&info);
        }
    }
    if (framesPerSecond_ <= 0) framesPerSecond_ = kDefaultFramesPerSecond;
    frameDuration_ = int64_t(std::llround(double(GST_SECOND) / framesPerSecond_));
    gint64 duration = 0;
    if (gst_element_query_duration(gst_->playbin, GST_FORMAT_TIME, &duration) && duration > 0)
        frameCount_ = std::max<int32_t>(1, int32_t(std::llround(double(duration) / double(frameDuration_))));
    else
        frameCount_ = 1;
    frame_ = 0;
    return true;
}

bool MoviePipeline::waitForPreroll() {
    GstState state = GST_STATE_NULL;
    if (gst_element_get_state(gst_->playbin, &state, nullptr, kPrerollTimeout) == GST_STATE_CHANGE_FAILURE)
        return false;
    if (state != GST_STATE_PAUSED && state != GST_STATE_PLAYING) return false;
    if (GstSample* sample = gst_app_sink_try_pull_preroll(GST_APP_SINK(gst_->sink), 0)) takeSample(sample);
    return true;
}

void MoviePipeline::takeSample(void* sampleData) {
    // The sink hands out one sample that it fills anew for each frame, so only the buffer and caps of the
    // frame shown are kept, and the sample goes back to the sink at once for the next frame.
    GstSample* sample = static_cast<GstSample*>(sampleData);
    gst_buffer_replace(&gst_->buffer, gst_sample_get_buffer(sample));
    gst_caps_replace(&gst_->caps, gst_sample_get_caps(sample));
    pictureStale_ = true;
    startingToPlay_ = false;
    const GstBuffer* buffer = gst_->buffer;
    guint64 time = buffer ? GST_BUFFER_PTS(buffer) : GST_CLOCK_TIME_NONE;
    if (const GstSegment* segment = gst_sample_get_segment(sample); segment && time != GST_CLOCK_TIME_NONE) {
        const guint64 streamTime = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, time);
        if (streamTime != GST_CLOCK_TIME_NONE) time = streamTime;
    }
    gst_sample_unref(sample);
    if (time == GST_CLOCK_TIME_NONE || frameDuration_ <= 0) return;
    // Times are rounded to the nearest frame, since containers store them with their own precision.
    frame_ = int32_t((int64_t(time) + frameDuration_ / 2) / frameDuration_);
    if (frameCount_ > 0) frame_ = std::clamp(frame_, 0, frameCount_ - 1);
}

void MoviePipeline::poll() {
    if (!gst_ || !gst_->playbin) return;
    // The flag is cleared before the sink is emptied, so that a frame coming meanwhile is taken now or next.
    if (!gst_->told || gst_->sampleWaiting.exchange(false)) {
        while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(gst_->sink), 0)) takeSample(sample);
    }
    if (gst_->told ? gst_->ended.exchange(false) : gst_->takeEnds()) playing_ = false;
    if (playing_ && backwards_) stepBackwards();
}

void MoviePipeline::tellChanges(std::function<void()> tell) {
    if (!gst_ || !gst_->playbin) return;
    gst_->tell = std::move(tell);
    GstAppSinkCallbacks callbacks{};
    // The sink holds the sample before it calls.
    callbacks.new_sample = [](GstAppSink*, gpointer data) {
        Gst& gst = *static_cast<Gst*>(data);
        gst.sampleWaiting = true;
        gst.tell();
        return GST_FLOW_OK;
    };
    gst_app_sink_set_callbacks(GST_APP_SINK(gst_->sink), &callbacks, gst_.get(), nullptr);
    // The end and failures are noted as they are posted, and no message is kept on the bus: nothing else
    // reads it.
    gst_bus_set_sync_handler(
        gst_->bus,
        [](GstBus*, GstMessage* message, gpointer data) {
            if (GST_MESSAGE_TYPE(message) & (GST_MESSAGE_EOS | GST_MESSAGE_ERROR)) {
                Gst& gst = *static_cast<Gst*>(data);
                gst.ended = true;
                gst.tell();
            }
            return GST_BUS_DROP;
        },
        gst_.get(), nullptr);
    // What was posted before the handler came, and what the sink held, are taken at the next poll.
    if (gst_->takeEnds()) gst_->ended = true;
    gst_->sampleWaiting = true;
    gst_->told = true;
}

int32_t MoviePipeline::currentFrame() {
    poll();
    return frame_;
}

bool MoviePipeline::isPlaying() {
    poll();
    return playing_;
}

bool MoviePipeline::seekTo(int32_t frame, int32_t stopFrame, double speed) {
    const gint64 start = gint64(frame) * frameDuration_;
    // The stop lies inside the last wanted frame, so that the pipeline ends right after it; none clears the
    // stop of an earlier run.
    const gint64 stop = stopFrame >= 0 ? gint64(stopFrame) * frameDuration_ + frameDuration_ / 2 : -1;
    return gst_element_seek(gst_->playbin, speed, GST_FORMAT_TIME,
                            GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), GST_SEEK_TYPE_SET,
                            start, GST_SEEK_TYPE_SET, stop);
}

bool MoviePipeline::goToFrame(int32_t frame) {
    frame = std::clamp(frame, 0, std::max(frameCount_ - 1, 0));
    playing_ = false;
    backwards_ = false;
    startingToPlay_ = false;
    pausePipeline();
    if (!seekTo(frame, -1, 1.0)) return false;
    if (!waitForPreroll()) return false;
    frame_ = frame;
    sought_ = true;
    return true;
}

bool MoviePipeline::playTo(int32_t frame, bool forwards) {
    frame = std::clamp(frame, 0, std::max(frameCount_ - 1, 0));
    const int32_t from = currentFrame();
    if (forwards ? frame <= from : frame >= from) {
        playing_ = false;
        return true;
    }
    if (!forwards) {
        backwards_ = true;
        backStart_ = from;
        backTarget_ = frame;
        backStartTime_ = g_get_monotonic_time();
        playing_ = true;
        return true;
    }
    backwards_ = false;
    const double speed = rate_ > 0 ? rate_ / framesPerSecond_ : 1.0;
    // Playing goes on from the frame after the one that has been shown; a frame only gone to is shown
    // for its own time first, so that a movie that goes round shows its first frame every round.
    const bool fromFrameGoneTo = std::exchange(sought_, false);
    // A frame gone to stands ready at the movie's own pace with no end set, which is how a play to the last
    // frame at that pace starts: a second seek would decode it again and hold it on the screen for longer
    // than its time.
    if (!fromFrameGoneTo || speed != 1.0 || frame != frameCount_ - 1) {
        pausePipeline();
        if (!seekTo(fromFrameGoneTo ? from : from + 1, frame, speed)) return false;
    }
    if (gst_element_set_state(gst_->playbin, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) return false;
    playing_ = true;
    startingToPlay_ = width_ > 0;
    return true;
}

void MoviePipeline::stepBackwards() {
    const double rate = rate_ > 0 ? rate_ : framesPerSecond_;
    const double elapsed = double(g_get_monotonic_time() - backStartTime_) / 1e6;
    const int32_t frame = std::max(backTarget_, backStart_ - int32_t(elapsed * rate));
    const bool last = frame == backTarget_;
    if (frame != frame_) goToFrame(frame);
    if (!last) {
        // goToFrame ends a run; this one goes on.
        backwards_ = true;
        playing_ = true;
    }
}

void MoviePipeline::stop() {
    // A sink told to pause before it has played the frame it waited on to start keeps playing: the stop
    // comes after that frame.
    if (startingToPlay_) {
        if (GstSample* first = gst_app_sink_try_pull_sample(GST_APP_SINK(gst_->sink), kFirstFrameTimeout))
            takeSample(first);
    }
    playing_ = false;
    backwards_ = false;
    startingToPlay_ = false;
    pausePipeline();
    // The frame shown is the last one played before the pipeline stood still.
    gst_element_get_state(gst_->playbin, nullptr, nullptr, kPrerollTimeout);
    poll();
}

void MoviePipeline::pausePipeline() {
    // A change of state still under way ends first, so that the pause is the last one asked for.
    gst_element_get_state(gst_->playbin, nullptr, nullptr, kPrerollTimeout);
    gst_element_set_state(gst_->playbin, GST_STATE_PAUSED);
}

void MoviePipeline::setRate(double framesPerSecond) { rate_ = framesPerSecond > 0 ? framesPerSecond : 0; }

void MoviePipeline::setSound(bool on) { g_object_set(gst_->playbin, "mute", on ? FALSE : TRUE, nullptr); }

const Picture& MoviePipeline::picture(const FramePart& wanted) {
    poll();
    if (!gst_->buffer) return picture_;
    const FramePart whole{0, 0, width_, height_};
    const FramePart asked = wanted.empty() ? whole : wanted;
    if (!pictureStale_ && picture_.made.contains(asked)) return picture_;
    // More of the frame that is shown keeps what was made of it already.
    picture_ = pictures_.make(gst_->buffer, gst_->caps, pictureStale_ ? asked : asked.joined(picture_.made));
    pictureStale_ = false;
    return picture_;
}

std::optional<FrameSize> MoviePipeline::pictureInto(const FramePart& part, uint32_t* target, int32_t stride) {
    poll();
    if (!gst_->buffer) return std::nullopt;
    return pictures_.makeInto(gst_->buffer, gst_->caps, part, target, stride);
}

std::shared_ptr<const HeldFrame> MoviePipeline::heldFrame() {
    poll();
    return gst_->buffer ? pictures_.hold(gst_->buffer, gst_->caps) : nullptr;
}

}  // namespace movies
