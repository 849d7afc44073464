#include "movie_pipeline.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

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

/// Only a file holds a movie. The media library would wait in its opening of a pipe for another program to
/// write to it, and hold the program there for good.
bool isFile(const std::string& hostPath) {
    struct stat facts;
    return stat(hostPath.c_str(), &facts) == 0 && S_ISREG(facts.st_mode);
}

/// The elements of the factories, in their order; none when one of them cannot be made.
std::vector<GstElement*> makeElements(std::initializer_list<const char*> factories) {
    std::vector<GstElement*> made;
    for (const char* factory : factories) {
        GstElement* element = gst_element_factory_make(factory, nullptr);
        if (!element) {
            for (GstElement* unused : made) gst_object_unref(gst_object_ref_sink(unused));
            return {};
        }
        made.push_back(element);
    }
    return made;
}

}  // namespace

struct MoviePipeline::Gst {
    GstElement* pipeline = nullptr;
    GstElement* sink = nullptr;
    GstBus* bus = nullptr;
    // The frame shown: its buffer, and the caps that describe it.
    GstBuffer* buffer = nullptr;
    GstCaps* caps = nullptr;
    // Called from the pipeline's threads until the pipeline has stopped, before this goes.
    std::function<void()> tell;
    // Once the pipeline's threads tell of what they deliver, the sink and the end are looked at only when
    // they have: a frame is waiting in the sink, or the movie ended or failed.
    bool told = false;
    std::atomic<bool> sampleWaiting = false;
    std::atomic<bool> ended = false;
    // The streams that the file holds are found by the decoding thread while the pipeline prerolls. The first
    // picture and the first sound are played; any other stream is decoded and let go.
    std::mutex streams;
    int32_t videoStreams = 0;
    int32_t audioStreams = 0;
    // What the file was found to be as a whole, before it is taken apart: a still picture is no movie.
    bool typeFound = false;
    bool stillPicture = false;
    GstElement* volume = nullptr;  // owned by the pipeline; none before the sound is found
    bool muted = false;

    ~Gst() {
        if (buffer) gst_buffer_unref(buffer);
        if (caps) gst_caps_unref(caps);
        if (pipeline) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        }
        if (sink) gst_object_unref(sink);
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

    /// Notes the type of the whole file, which the decoder finds before any of its streams.
    void noteType(GstCaps* caps) {
        std::scoped_lock guard(streams);
        if (std::exchange(typeFound, true) || gst_caps_is_empty(caps)) return;
        stillPicture = g_str_has_prefix(gst_structure_get_name(gst_caps_get_structure(caps, 0)), "image/");
    }

    /// Links a stream that the decoder has found to where it plays.
    void addStream(GstPad* pad) {
        GstCaps* found = gst_pad_get_current_caps(pad);
        if (!found) found = gst_pad_query_caps(pad, nullptr);
        const gchar* kind = gst_caps_is_empty(found) ? "" : gst_structure_get_name(gst_caps_get_structure(found, 0));
        const bool video = g_str_has_prefix(kind, "video/");
        const bool audio = g_str_has_prefix(kind, "audio/");
        gst_caps_unref(found);
        std::scoped_lock guard(streams);
        const bool first = video ? videoStreams++ == 0 : audio && audioStreams++ == 0;
        std::vector<GstElement*> chain;
        if (first && video) {
            // Frames come as the decoder makes them where the pictures take them, and are converted only
            // where they do not; an interlaced movie is shown with its fields woven.
            chain = makeElements({"videoconvert", "deinterlace", "videoconvert"});
            if (chain.empty()) chain = makeElements({"videoconvert"});
            chain.push_back(sink);
        } else if (first && audio) {
            chain = makeElements({"audioconvert", "audioresample", "volume", "autoaudiosink"});
            if (!chain.empty()) {
                volume = chain[2];
                g_object_set(volume, "mute", muted ? TRUE : FALSE, nullptr);
            }
        }
        if (chain.empty()) {
            chain = makeElements({"fakesink"});
            if (!chain.empty()) g_object_set(chain.front(), "sync", FALSE, "async", FALSE, nullptr);
        }
        if (chain.empty()) return;
        for (GstElement* element : chain) gst_bin_add(GST_BIN(pipeline), element);
        bool linked = true;
        for (size_t i = 1; i < chain.size(); ++i) linked = linked && gst_element_link(chain[i - 1], chain[i]);
        GstPad* input = gst_element_get_static_pad(chain.front(), "sink");
        linked = linked && input && GST_PAD_LINK_SUCCESSFUL(gst_pad_link(pad, input));
        if (input) gst_object_unref(input);
        for (GstElement* element : chain) gst_element_sync_state_with_parent(element);
        if (!linked)
            GST_ELEMENT_ERROR(pipeline, CORE, NEGOTIATION, ("the stream cannot be played"), (nullptr));
    }
};

std::unique_ptr<MoviePipeline> MoviePipeline::open(const std::string& hostPath) {
    if (!isFile(hostPath) || !initialise()) return nullptr;
    std::unique_ptr<MoviePipeline> movie(new MoviePipeline);
    if (!movie->start(hostPath)) return nullptr;
    return movie;
}

MoviePipeline::~MoviePipeline() = default;

bool MoviePipeline::start(const std::string& hostPath) {
    gst_ = std::make_unique<Gst>();
    gchar* uri = gst_filename_to_uri(hostPath.c_str(), nullptr);
    if (!uri) return false;
    gst_->pipeline = gst_element_factory_make("pipeline", nullptr);
    GstElement* decoder = gst_element_factory_make("uridecodebin", nullptr);
    gst_->sink = gst_element_factory_make("appsink", nullptr);
    if (!gst_->pipeline || !decoder || !gst_->sink) {
        g_free(uri);
        for (GstElement* made : {gst_->pipeline, decoder, gst_->sink})
            if (made) gst_object_unref(gst_object_ref_sink(made));
        gst_->pipeline = gst_->sink = nullptr;
        return false;
    }
    gst_object_ref_sink(gst_->pipeline);
    gst_object_ref_sink(gst_->sink);
    gst_->bus = gst_element_get_bus(gst_->pipeline);
    GstCaps* caps = gst_caps_from_string((std::string("video/x-raw, format=(string)") + PictureMaker::kFormats).c_str());
    // The newest picture is the one shown; older ones are dropped rather than block the decoder.
    g_object_set(gst_->sink, "caps", caps, "max-buffers", 1u, "drop", TRUE, "sync", TRUE, nullptr);
    gst_caps_unref(caps);
    // Subtitles are not part of a movie's picture: only pictures and sound are decoded.
    GstCaps* decoded = gst_caps_from_string("video/x-raw; audio/x-raw");
    g_object_set(decoder, "uri", uri, "caps", decoded, nullptr);
    gst_caps_unref(decoded);
    g_free(uri);
    g_signal_connect(decoder, "pad-added", G_CALLBACK(+[](GstElement*, GstPad* pad, gpointer data) {
                         static_cast<Gst*>(data)->addStream(pad);
                     }),
                     gst_.get());
    g_signal_connect(decoder, "autoplug-continue", G_CALLBACK(+[](GstElement*, GstPad*, GstCaps* caps, gpointer data) {
                         static_cast<Gst*>(data)->noteType(caps);
                         return gboolean(TRUE);
                     }),
                     gst_.get());
    gst_bin_add(GST_BIN(gst_->pipeline), decoder);

    if (gst_element_set_state(gst_->pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) return false;
    if (!waitForPreroll()) return false;

    int32_t videoStreams = 0;
    int32_t audioStreams = 0;
    {
        std::scoped_lock guard(gst_->streams);
        if (gst_->stillPicture) return false;
        videoStreams = gst_->videoStreams;
        audioStreams = gst_->audioStreams;
    }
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
    frameDuration_ = std::max<int64_t>(1, std::llround(double(GST_SECOND) / framesPerSecond_));
    // A container may say that it lasts longer than a script's number of frames can count, as a damaged
    // one does; it is taken to have as many as that number holds, and plays the frames it has.
    gint64 duration = 0;
    if (gst_element_query_duration(gst_->pipeline, GST_FORMAT_TIME, &duration) && duration > 0)
        frameCount_ = int32_t(std::clamp(std::round(double(duration) / double(frameDuration_)), 1.0,
                                         double(std::numeric_limits<int32_t>::max())));
    else
        frameCount_ = 1;
    frame_ = 0;
    return true;
}

bool MoviePipeline::waitForPreroll() {
    GstState state = GST_STATE_NULL;
    if (gst_element_get_state(gst_->pipeline, &state, nullptr, kPrerollTimeout) == GST_STATE_CHANGE_FAILURE)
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
    // A time past what a script's number of frames counts, as a damaged stream may give, stands at the last.
    const guint64 perFrame = guint64(frameDuration_);
    const guint64 frame = time / perFrame + (time % perFrame >= perFrame - perFrame / 2 ? 1 : 0);
    frame_ = int32_t(std::min<guint64>(frame, guint64(std::numeric_limits<int32_t>::max())));
    if (frameCount_ > 0) frame_ = std::clamp(frame_, 0, frameCount_ - 1);
}

void MoviePipeline::poll() {
    if (!gst_ || !gst_->pipeline) return;
    // The flag is cleared before the sink is emptied, so that a frame coming meanwhile is taken now or next.
    if (!gst_->told || gst_->sampleWaiting.exchange(false)) {
        while (GstSample* sample = gst_app_sink_try_pull_sample(GST_APP_SINK(gst_->sink), 0)) takeSample(sample);
    }
    if (gst_->told ? gst_->ended.exchange(false) : gst_->takeEnds()) playing_ = false;
    if (playing_ && backwards_) stepBackwards();
}

void MoviePipeline::tellChanges(std::function<void()> tell) {
    if (!gst_ || !gst_->pipeline) return;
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
    return gst_element_seek(gst_->pipeline, speed, GST_FORMAT_TIME,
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
    if (gst_element_set_state(gst_->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) return false;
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
    gst_element_get_state(gst_->pipeline, nullptr, nullptr, kPrerollTimeout);
    poll();
}

void MoviePipeline::pausePipeline() {
    // A change of state still under way ends first, so that the pause is the last one asked for.
    gst_element_get_state(gst_->pipeline, nullptr, nullptr, kPrerollTimeout);
    gst_element_set_state(gst_->pipeline, GST_STATE_PAUSED);
}

void MoviePipeline::setRate(double framesPerSecond) { rate_ = framesPerSecond > 0 ? framesPerSecond : 0; }

void MoviePipeline::setSound(bool on) {
    std::scoped_lock guard(gst_->streams);
    gst_->muted = !on;
    if (gst_->volume) g_object_set(gst_->volume, "mute", on ? FALSE : TRUE, nullptr);
}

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
