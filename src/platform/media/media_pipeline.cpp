#include <gst/app/gstappsink.h>
#include <gst/base/gstbasesink.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "platform/media/media_capture.h"
#include "platform/media/sound_output.h"
#include "platform/qt/media_pipeline.h"

namespace loom {
namespace {

constexpr const char* kCaptureCaps = "audio/x-raw,format=S16LE,layout=interleaved";
constexpr const char* kCaptureSink = "appsink";
constexpr const char* kSilentSink = "fakesink";
/// In the order they are tried.
constexpr const char* kDeviceSinks[] = {"pulsesink", "alsasink"};

// Streaming threads fill the capture; everything else runs on the main thread.
struct CaptureState {
    std::mutex lock;
    std::condition_variable released;
    bool on = false;
    bool held = false;
    std::vector<int16_t> samples;
    int32_t buffers = 0;
};

CaptureState& capture() {
    static CaptureState state;
    return state;
}

/// How often a held buffer looks whether its sound was stopped meanwhile.
constexpr auto kHeldLook = std::chrono::milliseconds(10);

/// Whether the sink is on its way out of playing, or flushing: its sound was paused or stopped.
bool leavesPlaying(GstAppSink* sink) {
    GstElement* element = GST_ELEMENT(sink);
    GST_OBJECT_LOCK(element);
    const bool leaving = GST_STATE_TARGET(element) != GST_STATE_PLAYING;
    GST_OBJECT_UNLOCK(element);
    return leaving || GST_PAD_IS_FLUSHING(GST_BASE_SINK_PAD(sink));
}

/// While the capture is held the buffer waits, until it is released or its sound is paused or stopped: that
/// waits for this thread, so a held buffer that waited on would hold the program.
GstFlowReturn keepSample(GstAppSink* sink, gpointer) {
    GstSample* sample = gst_app_sink_pull_sample(sink);
    if (!sample) return GST_FLOW_EOS;
    {
        std::unique_lock guard(capture().lock);
        while (capture().held && !leavesPlaying(sink)) capture().released.wait_for(guard, kHeldLook);
        if (mediaAppendSamples(sample, capture().samples)) ++capture().buffers;
    }
    gst_sample_unref(sample);
    return GST_FLOW_OK;
}

GstElement* makeCaptureSink() {
    GstElement* sink = gst_element_factory_make(kCaptureSink, nullptr);
    GstCaps* caps = gst_caps_from_string(kCaptureCaps);
    g_object_set(sink, "sync", FALSE, "caps", caps, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = keepSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, nullptr, nullptr);
    return sink;
}

// A device sink counts only when it opens.
GstElement* tryDeviceSink(const char* factory) {
    GstElement* sink = gst_element_factory_make(factory, nullptr);
    if (!sink) return nullptr;
    if (gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
        gst_element_set_state(sink, GST_STATE_NULL);
        gst_object_unref(sink);
        return nullptr;
    }
    gst_element_set_state(sink, GST_STATE_NULL);
    return sink;
}

bool& deviceMissing() {
    static bool missing = false;
    return missing;
}

/// None when no device opens. Asking a missing device again costs a connection attempt for every sound.
GstElement* deviceSink() {
    if (deviceMissing()) return nullptr;
    for (const char* factory : kDeviceSinks) {
        if (GstElement* sink = tryDeviceSink(factory)) return sink;
    }
    deviceMissing() = true;
    return nullptr;
}

/// Whether the author is still to be told that sounds go to the silent sink.
bool& silenceNoticeDue() {
    static bool due = true;
    return due;
}

}  // namespace

bool mediaAppendSamples(GstSample* sample, std::vector<int16_t>& samples) {
    GstMapInfo map;
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ)) return false;
    const auto* first = reinterpret_cast<const int16_t*>(map.data);
    samples.insert(samples.end(), first, first + map.size / sizeof(int16_t));
    gst_buffer_unmap(buffer, &map);
    return true;
}

bool mediaStartGStreamer() {
    static const bool started = gst_init_check(nullptr, nullptr, nullptr);
    return started;
}

MediaPipeline::MediaPipeline(GstElement* pipeline)
    : pipeline_(pipeline), bus_(gst_element_get_bus(pipeline)) {}

MediaPipeline::~MediaPipeline() {
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(bus_);
    gst_object_unref(pipeline_);
}

void MediaPipeline::drain(const std::function<void(GstMessage*)>& handle) {
    while (GstMessage* message = gst_bus_pop(bus_)) {
        handle(message);
        gst_message_unref(message);
    }
}

void mediaPrepareElement(const char* factory) {
    if (GstElement* element = gst_element_factory_make(factory, nullptr))
        gst_object_unref(gst_object_ref_sink(element));
}

void mediaPrepareAudioSinks() {
    for (const char* name : kDeviceSinks) mediaPrepareElement(name);
    mediaPrepareElement(kCaptureSink);
    mediaPrepareElement(kSilentSink);
}

GstElement* mediaMakeDiscardingSink() {
    GstElement* sink = gst_element_factory_make(kSilentSink, nullptr);
    if (sink) g_object_set(sink, "sync", FALSE, nullptr);
    return sink;
}

GstElement* mediaMakeAudioSink() {
    if (mediaCapturingAudio()) return makeCaptureSink();
    if (GstElement* sink = deviceSink()) return sink;
    GstElement* silent = gst_element_factory_make(kSilentSink, nullptr);
    g_object_set(silent, "sync", TRUE, nullptr);
    return silent;
}

bool soundTakeSilenceNotice() {
    if (mediaCapturingAudio() || soundOutputDeviceCount() != 0) return false;
    return std::exchange(silenceNoticeDue(), false);
}

void soundSetSilenceNoticeDue(bool due) { silenceNoticeDue() = due; }

int32_t soundOutputDeviceCount() {
    static const int32_t count = [] {
        GstElement* sink = mediaStartGStreamer() ? deviceSink() : nullptr;
        if (!sink) return 0;
        gst_object_unref(sink);
        return 1;
    }();
    return count;
}

void mediaCaptureAudio(bool on) {
    {
        std::scoped_lock guard(capture().lock);
        capture().on = on;
        capture().held = false;
        capture().samples.clear();
        capture().buffers = 0;
    }
    capture().released.notify_all();
}

void mediaHoldCapturedAudio(bool hold) {
    {
        std::scoped_lock guard(capture().lock);
        capture().held = hold;
    }
    capture().released.notify_all();
}

bool mediaCapturingAudio() {
    std::scoped_lock guard(capture().lock);
    return capture().on;
}

std::vector<int16_t> mediaCapturedAudio() {
    std::scoped_lock guard(capture().lock);
    return capture().samples;
}

int32_t mediaCapturedBuffers() {
    std::scoped_lock guard(capture().lock);
    return capture().buffers;
}

}  // namespace loom
