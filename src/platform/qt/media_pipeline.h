#pragma once

// What the media outputs share: GStreamer started once, a pipeline whose bus the message loop reads without
// waiting, and the audio sink that a test may swap for a capture sink.

#include <gst/gst.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace loom {

/// Starts GStreamer on first use. False when it cannot be started.
bool mediaStartGStreamer();

/// Owns a pipeline and brings it to the null state when it goes.
class MediaPipeline {
public:
    /// Takes the reference of `pipeline`.
    explicit MediaPipeline(GstElement* pipeline);
    MediaPipeline(const MediaPipeline&) = delete;
    MediaPipeline& operator=(const MediaPipeline&) = delete;
    ~MediaPipeline();

    GstElement* element() const { return pipeline_; }
    /// Hands each message that waits on the bus to `handle`, and returns when none is left.
    void drain(const std::function<void(GstMessage*)>& handle);

private:
    GstElement* pipeline_;
    GstBus* bus_;
};

/// Appends the signed 16-bit samples of the sample's buffer; false when it has none that can be read.
bool mediaAppendSamples(GstSample* sample, std::vector<int16_t>& samples);

/// Makes an element of the factory and lets it go, which loads its plug-in and sets up its class once, so
/// that the next one is made at once. Any thread may call it.
void mediaPrepareElement(const char* factory);

/// The same for the sinks that `mediaMakeAudioSink` may make, without opening a device.
void mediaPrepareAudioSinks();

/// A sink that drops what reaches it at once, without keeping time.
GstElement* mediaMakeDiscardingSink();

/// The sound device, or, when there is none, a silent sink that keeps time. Under the test hook of
/// media_capture.h a sink that keeps every sample and does not keep time.
GstElement* mediaMakeAudioSink();

}  // namespace loom
