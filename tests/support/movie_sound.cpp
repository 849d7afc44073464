/*
 * Registers a GStreamer sink element that counts 16-bit samples and keeps their peak, and steers
 * the automatic choice of sound output to it by rank. The counters are one state for the whole
 * process, behind a mutex because `render` runs on a streaming thread while a test reads them.
 * Captures that overlap in time therefore share both counters and rank, and constructing one
 * clears the counts. The type and the element are registered once and stay; an object's life moves
 * only the rank.
 */
#include "support/movie_sound.h"

#include <gst/base/gstbasesink.h>
#include <gst/gst.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace loom::test {

namespace {

constexpr const char* kSinkName = "courseloomtestsound";
// Above every sound output that the system offers, so that the library's automatic choice takes it.
constexpr guint kPreferredRank = GST_RANK_PRIMARY + 1000;

struct Captured {
    std::mutex lock;
    int64_t samples = 0;
    int32_t loudest = 0;
};

Captured& captured() {
    static Captured state;
    return state;
}

struct CaptureSink {
    GstBaseSink parent;
};

struct CaptureSinkClass {
    GstBaseSinkClass parent;
};

GType captureSinkType();

GstFlowReturn render(GstBaseSink*, GstBuffer* buffer) {
    GstMapInfo map;
    if (!gst_buffer_map(buffer, &map, GST_MAP_READ)) return GST_FLOW_ERROR;
    const auto* first = reinterpret_cast<const int16_t*>(map.data);
    const size_t count = map.size / sizeof(int16_t);
    int32_t loudest = 0;
    // Widened before `abs`, because the magnitude of -32768 is 32768, which a 16-bit value can't
    // hold.
    for (size_t i = 0; i < count; ++i) loudest = std::max(loudest, std::abs(int32_t(first[i])));
    gst_buffer_unmap(buffer, &map);
    // Taken after the scan and the unmapping, so a reader waits only for two updates and not for a
    // whole buffer.
    std::scoped_lock guard(captured().lock);
    captured().samples += int64_t(count);
    captured().loudest = std::max(captured().loudest, loudest);
    return GST_FLOW_OK;
}

void classInit(gpointer type, gpointer) {
    static GstStaticPadTemplate input = GST_STATIC_PAD_TEMPLATE(
        "sink", GST_PAD_SINK, GST_PAD_ALWAYS,
        GST_STATIC_CAPS("audio/x-raw, format=(string)S16LE, layout=(string)interleaved, rate=(int)[1, MAX], "
                        "channels=(int)[1, 8]"));
    auto* element = GST_ELEMENT_CLASS(type);
    gst_element_class_set_static_metadata(element, "Test sound capture", "Sink/Audio",
                                          "Keeps the samples that reach it", "Courseloom tests");
    gst_element_class_add_static_pad_template(element, &input);
    GST_BASE_SINK_CLASS(type)->render = render;
}

void instanceInit(GTypeInstance* instance, gpointer) {
    // The base class then holds a buffer until the clock reaches its time; without this the
    // samples would arrive as fast as they are decoded.
    gst_base_sink_set_sync(GST_BASE_SINK(instance), TRUE);
}

GType captureSinkType() {
    static const GType type =
        g_type_register_static_simple(GST_TYPE_BASE_SINK, "CourseloomTestSoundSink", sizeof(CaptureSinkClass),
                                      classInit, sizeof(CaptureSink), instanceInit, GTypeFlags(0));
    return type;
}

void setRank(guint rank) {
    if (GstElementFactory* factory = gst_element_factory_find(kSinkName)) {
        gst_plugin_feature_set_rank(GST_PLUGIN_FEATURE(factory), rank);
        gst_object_unref(factory);
    }
}

}  // namespace

MovieSoundCapture::MovieSoundCapture() {
    gst_init_check(nullptr, nullptr, nullptr);
    // A static, so the registration runs for the first capture in the process; later ones find the
    // element there and need just the rank raised again, which the destructor had lowered.
    static const bool registered =
        gst_element_register(nullptr, kSinkName, kPreferredRank, captureSinkType());
    static_cast<void>(registered);
    setRank(kPreferredRank);
    reset();
}

MovieSoundCapture::~MovieSoundCapture() { setRank(GST_RANK_NONE); }

void MovieSoundCapture::reset() {
    std::scoped_lock guard(captured().lock);
    captured().samples = 0;
    captured().loudest = 0;
}

int64_t MovieSoundCapture::samples() const {
    std::scoped_lock guard(captured().lock);
    return captured().samples;
}

int32_t MovieSoundCapture::loudest() const {
    std::scoped_lock guard(captured().lock);
    return captured().loudest;
}

}  // namespace loom::test
