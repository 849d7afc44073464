/*
 * Writes small test movies and MP3 files by describing a GStreamer pipeline as text, playing it
 * and waiting on its bus for the end or an error. For a movie the picture comes from frames pushed
 * by hand into an `appsrc`, and the sound from a generator inside the pipeline; an MP3 needs the
 * generator alone. The library must be initialised before elements are looked up or a pipeline is
 * parsed, so both writers see to that first. `finishPipeline` takes over the pipeline and frees it
 * on success and failure alike. The complaint counter at the end is separate, and shared by the
 * whole process.
 */
#include "support/movie_writer.h"

#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace loom::test {

namespace {

constexpr int32_t kSampleRate = 44100;
constexpr GstClockTime kEncodeTimeout = 60 * GST_SECOND;

struct Encoders {
    const char* video;
    const char* audio;
    const char* muxer;
    /// The encoder gives its frames no usable times, and its output a segment that starts far ahead, so both
    /// are made again on the way out.
    bool restamp = false;
};

// Each text is pasted into a pipeline description, so it may carry options after the element's
// name. The video text must stay a single element, since `writeMovie` appends `name=encoder` to
// it. AVI takes `audioconvert` in the encoder's place, which leaves its sound uncompressed.
Encoders encodersOf(MovieContainer container) {
    switch (container) {
    case MovieContainer::WebM: return {"vp8enc deadline=1 target-bitrate=2000000", "vorbisenc", "webmmux"};
    case MovieContainer::Avi: return {"jpegenc quality=95", "audioconvert", "avimux"};
    case MovieContainer::Mp4: return {"avenc_mpeg4 bitrate=2000000", "avenc_aac", "mp4mux", true};
    }
    return {};
}

struct Restamping {
    GstClockTime frameDuration;
    uint64_t frames = 0;
};

/// Frame n of the encoder's output is shown at n frame durations, in a segment from 0; the encoder makes no
/// frames out of order.
GstPadProbeReturn restampFrame(GstPad*, GstPadProbeInfo* info, gpointer data) {
    if (GST_PAD_PROBE_INFO_TYPE(info) & GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM) {
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        // Other events, the end of stream among them, pass through untouched.
        if (GST_EVENT_TYPE(event) != GST_EVENT_SEGMENT) return GST_PAD_PROBE_OK;
        GstSegment fromStart;
        gst_segment_init(&fromStart, GST_FORMAT_TIME);
        // The probe owns what it replaces: the old event is released here, and the new one put in
        // its place is released downstream.
        gst_event_unref(event);
        GST_PAD_PROBE_INFO_DATA(info) = gst_event_new_segment(&fromStart);
        return GST_PAD_PROBE_OK;
    }
    auto* restamping = static_cast<Restamping*>(data);
    // This may return a copy when the buffer is shared, so the pointer is put back into the
    // probe's info below; otherwise the old one would travel on.
    GstBuffer* buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
    // At 10 frames a second a frame lasts 100 ms, so the third buffer, counted as 2, gets 200 ms.
    // Decoding and presentation times can be equal because no frame is reordered.
    GST_BUFFER_PTS(buffer) = GST_BUFFER_DTS(buffer) = restamping->frames++ * restamping->frameDuration;
    GST_BUFFER_DURATION(buffer) = restamping->frameDuration;
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    return GST_PAD_PROBE_OK;
}

bool hasElement(const char* description) {
    // Cuts the options off, as a factory is found by its bare name: "jpegenc quality=95" becomes
    // "jpegenc", while "webmmux" has no space and is kept whole.
    const std::string name(description, std::string_view(description).find(' ') == std::string_view::npos
                                            ? std::string_view(description).size()
                                            : std::string_view(description).find(' '));
    GstElementFactory* factory = gst_element_factory_find(name.c_str());
    if (!factory) return false;
    gst_object_unref(factory);
    return true;
}

/// None, with a message on standard error, when the description makes no pipeline.
GstElement* parsePipeline(const std::string& description) {
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    // The parser can return a pipeline and an error together, for one that it built only in part;
    // that counts as a failure, and both are released below.
    if (pipeline && !error) return pipeline;
    std::fprintf(stderr, "media writer: %s\n", error ? error->message : "no pipeline");
    if (error) g_error_free(error);
    if (pipeline) gst_object_unref(pipeline);
    return nullptr;
}

/// Waits for the playing pipeline's end, then frees it; false, with a message, when it failed.
bool finishPipeline(GstElement* pipeline) {
    GstBus* bus = gst_element_get_bus(pipeline);
    // Null when the timeout passes with neither message, which makes the result false.
    GstMessage* message =
        gst_bus_timed_pop_filtered(bus, kEncodeTimeout, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool written = message && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message && !written) {
        GError* failure = nullptr;
        gst_message_parse_error(message, &failure, nullptr);
        std::fprintf(stderr, "media writer: %s\n", failure ? failure->message : "failed");
        if (failure) g_error_free(failure);
    }
    if (message) gst_message_unref(message);
    gst_object_unref(bus);
    // An element must be back in the null state before its last reference goes. This also stops
    // the streaming threads, so nothing uses the caller's probe data after the return.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    return written;
}

}  // namespace

// Adding half a step rounds to the nearest multiple of 12: red 125 gives 131 / 12 = 10, the frame
// whose red is 120. Colours repeat after 21 frames, so frame 21 reads as 0. Green and blue are
// ignored.
int32_t movieFrameOf(uint32_t pixel) {
    const int32_t red = int32_t((pixel >> 16) & 0xFF);
    return (red + 6) / 12;
}

bool canWriteMovie(MovieContainer container) {
    if (!gst_init_check(nullptr, nullptr, nullptr)) return false;
    const Encoders encoders = encodersOf(container);
    return hasElement(encoders.video) && hasElement(encoders.audio) && hasElement(encoders.muxer);
}

bool writeMovie(const std::string& hostPath, const MovieSpec& spec) {
    if (!canWriteMovie(spec.container)) return false;
    const Encoders encoders = encodersOf(spec.container);
    // The muxer and the encoder are named so that the sound branch can join at `mux.` and the
    // probe can find its pad.
    std::string description =
        "appsrc name=source format=time caps=video/x-raw,format=BGRx,width=" + std::to_string(spec.width) +
        ",height=" + std::to_string(spec.height) + ",framerate=" + std::to_string(spec.framesPerSecond) +
        "/1 ! videoconvert ! " + encoders.video + " name=encoder ! queue ! " + encoders.muxer +
        " name=mux ! filesink location=\"" + hostPath + "\"";
    // One sound buffer per picture keeps both streams equally long: at 10 frames a second a buffer
    // has 4410 samples, and 20 of them last the same 2 seconds as 20 frames. A rate that doesn't
    // divide 44100 leaves the sound slightly short.
    if (spec.withSound)
        description += " audiotestsrc wave=sine num-buffers=" + std::to_string(spec.frames) +
                       " samplesperbuffer=" + std::to_string(kSampleRate / spec.framesPerSecond) +
                       " ! audio/x-raw,rate=" + std::to_string(kSampleRate) + " ! audioconvert ! " +
                       encoders.audio + " ! mux.";
    GstElement* pipeline = parsePipeline(description);
    if (!pipeline) return false;
    GstElement* source = gst_bin_get_by_name(GST_BIN(pipeline), "source");
    const GstClockTime frameDuration = GST_SECOND / GstClockTime(spec.framesPerSecond);
    // The probe keeps a pointer to this local, so it must outlive the streaming; `finishPipeline`
    // stops that before this function returns.
    Restamping restamping{frameDuration};
    // Attached before the pipeline starts, because the segment event goes out ahead of the first
    // buffer and would otherwise be missed.
    if (encoders.restamp) {
        GstElement* encoder = gst_bin_get_by_name(GST_BIN(pipeline), "encoder");
        GstPad* output = gst_element_get_static_pad(encoder, "src");
        gst_pad_add_probe(output,
                          GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM),
                          restampFrame, &restamping, nullptr);
        gst_object_unref(output);
        gst_object_unref(encoder);
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    const size_t frameSize = size_t(spec.width) * size_t(spec.height) * 4;
    for (int32_t frame = 0; frame < spec.frames; ++frame) {
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, frameSize, nullptr);
        GstMapInfo map;
        gst_buffer_map(buffer, &map, GST_MAP_WRITE);
        // On a little-endian machine 0x00RRGGBB lies in memory as blue, green, red and an unused
        // byte, which is the BGRx order of the caps.
        const uint32_t color = movieFrameColor(frame);
        auto* pixels = reinterpret_cast<uint32_t*>(map.data);
        for (size_t i = 0; i < frameSize / 4; ++i) pixels[i] = color;
        gst_buffer_unmap(buffer, &map);
        GST_BUFFER_PTS(buffer) = GstClockTime(frame) * frameDuration;
        GST_BUFFER_DURATION(buffer) = frameDuration;
        // The push takes over the buffer, so it isn't released here.
        gst_app_src_push_buffer(GST_APP_SRC(source), buffer);
    }
    // Lets the muxer complete the file and post the end that `finishPipeline` waits for.
    gst_app_src_end_of_stream(GST_APP_SRC(source));
    gst_object_unref(source);

    return finishPipeline(pipeline);
}

// The whole tone is one generated buffer of `frames` samples per channel, so the length is exact,
// and the source ends the stream by itself after it.
bool writeMp3Sound(const std::string& hostPath, int32_t sampleRate, int32_t channels, int64_t frames,
                   Mp3Kind kind) {
    if (!gst_init_check(nullptr, nullptr, nullptr) || !hasElement("lamemp3enc") || !hasElement("xingmux"))
        return false;
    const char* encoder = kind == Mp3Kind::ConstantWithTable
                              ? "lamemp3enc target=bitrate cbr=true bitrate=64 ! xingmux"
                              : "lamemp3enc target=quality quality=4";
    const std::string description =
        "audiotestsrc wave=sine num-buffers=1 samplesperbuffer=" + std::to_string(frames) +
        " ! audio/x-raw,format=S16LE,rate=" + std::to_string(sampleRate) +
        ",channels=" + std::to_string(channels) + " ! " + encoder + " ! filesink location=\"" + hostPath +
        "\"";
    GstElement* pipeline = parsePipeline(description);
    if (!pipeline) return false;
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    return finishPipeline(pipeline);
}

namespace {

// Atomic because log messages come from streaming threads as well as the test's own.
std::atomic<int>& complaintCount() {
    static std::atomic<int> count = 0;
    return count;
}

constexpr const char* kMediaLogDomain = "GStreamer";

}  // namespace

MediaComplaints::MediaComplaints() {
    complaintCount() = 0;
    // While installed, this handler takes these messages in place of the default one, so they are
    // counted and not printed. Other levels and log domains keep their handlers.
    handler_ = g_log_set_handler(
        kMediaLogDomain, GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
        [](const gchar*, GLogLevelFlags, const gchar*, gpointer) { ++complaintCount(); }, nullptr);
}

MediaComplaints::~MediaComplaints() { g_log_remove_handler(kMediaLogDomain, handler_); }

int MediaComplaints::count() const { return complaintCount(); }

}  // namespace loom::test
