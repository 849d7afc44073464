#include "platform/media/sound_output.h"

#include <gio/gio.h>

#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/media/wave_file.h"
#include "platform/qt/media_pipeline.h"

namespace loom {
namespace {

/// How long a sound that starts with a seek may hold up the caller while it prerolls.
constexpr GstClockTime kPrerollWait = 50 * GST_MSECOND;

/// The elements of a player, from the bytes to the sink.
constexpr const char* kSourceElement = "giostreamsrc";
constexpr const char* kParseElement = "wavparse";
constexpr const char* kAdpcmDecodeElement = "avdec_adpcm_ms";
constexpr const char* kPcmDecodeElement = "identity";
constexpr const char* kConvertElement = "audioconvert";
constexpr const char* kResampleElement = "audioresample";
constexpr const char* kUnplacedElement = "capssetter";
constexpr const char* kFilterElement = "capsfilter";

/// The parser places the channels of a WAVE file without a channel mask up to this many; a sound with more
/// has them marked as unplaced and mixed evenly into the two of a stereo sound, which every output takes.
constexpr uint16_t kMostPlacedChannels = 8;
constexpr guint kStereo = 2;
constexpr const char* kUnplacedCaps = "audio/x-raw,channel-mask=(bitmask)0";
constexpr const char* kStereoCaps = "audio/x-raw,channels=2";

struct Preparation {
    std::thread thread;
    // A program that ends without the sound output's end, as a test's may, still waits for it.
    ~Preparation() {
        if (thread.joinable()) thread.join();
    }
};

Preparation& preparation() {
    static Preparation state;
    return state;
}

double rateAsSpeed(int32_t rate) { return double(rate) / kNormalSoundRate; }

GstElement* makeCapsElement(const char* factory, const char* caps) {
    GstElement* element = gst_element_factory_make(factory, nullptr);
    if (!element) return nullptr;
    GstCaps* parsed = gst_caps_from_string(caps);
    g_object_set(element, "caps", parsed, nullptr);
    gst_caps_unref(parsed);
    return element;
}

/// Every channel goes into both of the stereo ones, each with the same share.
void mixEvenlyToStereo(GstElement* convert, uint16_t channels) {
    GValue matrix = G_VALUE_INIT;
    gst_value_array_init(&matrix, kStereo);
    for (guint out = 0; out < kStereo; ++out) {
        GValue row = G_VALUE_INIT;
        gst_value_array_init(&row, channels);
        for (uint16_t in = 0; in < channels; ++in) {
            GValue share = G_VALUE_INIT;
            g_value_init(&share, G_TYPE_FLOAT);
            g_value_set_float(&share, 1.0F / float(channels));
            gst_value_array_append_and_take_value(&row, &share);
        }
        gst_value_array_append_and_take_value(&matrix, &row);
    }
    g_object_set_property(G_OBJECT(convert), "mix-matrix", &matrix);
    g_value_unset(&matrix);
}

/// A pipeline that plays the WAVE file of the format, which it reads in place, into the sink; null when it
/// cannot be made.
std::unique_ptr<MediaPipeline> makePlayerPipeline(ByteView wave, const WaveFile& format, GstElement* sink) {
    GstElement* bin = gst_pipeline_new(nullptr);
    auto pipeline = std::make_unique<MediaPipeline>(GST_ELEMENT(gst_object_ref_sink(bin)));
    GstElement* source = gst_element_factory_make(kSourceElement, nullptr);
    GstElement* parse = gst_element_factory_make(kParseElement, nullptr);
    GstElement* decode = gst_element_factory_make(
        format.tag == kWaveMsAdpcm ? kAdpcmDecodeElement : kPcmDecodeElement, nullptr);
    GstElement* convert = gst_element_factory_make(kConvertElement, nullptr);
    GstElement* resample = gst_element_factory_make(kResampleElement, nullptr);
    const bool mixed = format.channels > kMostPlacedChannels;
    std::vector<GstElement*> chain{source, parse, decode};
    if (mixed) chain.push_back(makeCapsElement(kUnplacedElement, kUnplacedCaps));
    chain.push_back(convert);
    if (mixed) chain.push_back(makeCapsElement(kFilterElement, kStereoCaps));
    chain.insert(chain.end(), {resample, sink});
    if (mixed && convert) mixEvenlyToStereo(convert, format.channels);
    for (GstElement* element : chain) {
        if (!element) return nullptr;
        gst_bin_add(GST_BIN(bin), element);
    }
    for (size_t i = 1; i < chain.size(); ++i) {
        if (!gst_element_link(chain[i - 1], chain[i])) return nullptr;
    }
    GInputStream* stream = g_memory_input_stream_new_from_data(wave.data(), gssize(wave.size()), nullptr);
    g_object_set(source, "stream", stream, nullptr);
    g_object_unref(stream);
    return pipeline;
}

/// A moment of silence in the format that most sounds have.
Bytes silentWave() {
    constexpr uint16_t kChannels = 2;
    constexpr uint16_t kBits = 16;
    constexpr uint32_t kRate = 22050;
    constexpr uint32_t kFrames = 256;
    constexpr uint16_t kBlock = kChannels * kBits / 8;
    constexpr uint32_t kFormatSize = 16;
    constexpr uint32_t kDataSize = kFrames * kBlock;
    ByteWriter out;
    out.bytes(asBytes("RIFF")).u32(4 + 8 + kFormatSize + 8 + kDataSize).bytes(asBytes("WAVE"));
    out.bytes(asBytes("fmt ")).u32(kFormatSize).u16(kWavePcm).u16(kChannels).u32(kRate);
    out.u32(kRate * kBlock).u16(kBlock).u16(kBits);
    out.bytes(asBytes("data")).u32(kDataSize).zeros(kDataSize);
    return out.take();
}

/// How long the silence may take to play through; it is not played in time.
constexpr GstClockTime kSilenceWait = GST_SECOND;

/// Plays the silence through a player's elements into a sink that keeps no time. What the media library
/// sets up only for its first stream (a streaming thread, the parsing, converting and negotiating of a
/// sound's format) is then ready, so that the first sound of the program need not wait for it.
void playSilence() {
    const Bytes wave = silentWave();
    const Result<WaveFile> format = waveFileRead(wave);
    if (!format) return;
    const std::unique_ptr<MediaPipeline> pipeline =
        makePlayerPipeline(wave, *format, mediaMakeDiscardingSink());
    if (!pipeline ||
        gst_element_set_state(pipeline->element(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        return;
    GstBus* bus = gst_element_get_bus(pipeline->element());
    if (GstMessage* end = gst_bus_timed_pop_filtered(bus, kSilenceWait,
                                                     GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)))
        gst_message_unref(end);
    gst_object_unref(bus);
}

void prepareElements() {
    if (!mediaStartGStreamer()) return;
    for (const char* name : {kSourceElement, kParseElement, kAdpcmDecodeElement, kPcmDecodeElement,
                             kUnplacedElement, kConvertElement, kFilterElement, kResampleElement})
        mediaPrepareElement(name);
    mediaPrepareAudioSinks();
    playSilence();
}

}  // namespace

struct SoundOutput::Player {
    Bytes wave;
    WaveFile format;
    std::unique_ptr<MediaPipeline> pipeline;
    int32_t rate = kNormalSoundRate;
    int32_t playsLeft = 1;  ///< With the one that plays; -1 repeats until stopped.
    bool segments = false;  ///< Each play ends with a segment end, not with the end of the stream.
    bool prerolled = false;
    bool started = false;
    bool playing = false;
    bool paused = false;
    Error failure = Error::None;

    /// From the start for a new play, or from `at` at a new rate. Repeats come back as segment ends.
    bool seekTo(gint64 at, bool flush) {
        auto flags = GstSeekFlags(GST_SEEK_FLAG_ACCURATE | (flush ? GST_SEEK_FLAG_FLUSH : 0) |
                                  (segments ? GST_SEEK_FLAG_SEGMENT : 0));
        const bool sought = gst_element_seek(pipeline->element(), rateAsSpeed(rate), GST_FORMAT_TIME, flags,
                                             GST_SEEK_TYPE_SET, at, GST_SEEK_TYPE_END, 0);
        if (sought && flush) dropEndsOfFlushedSegments();
        return sought;
    }

    /// The end of a segment that a flushing seek has cut short is already on the bus; taken for the end of
    /// a play, it would seek again while the stream prerolls anew, and that seek waits for the preroll as the
    /// preroll waits for it. The segment that the seek began ends with a message of its own.
    void dropEndsOfFlushedSegments() {
        pipeline->drain([this](GstMessage* message) {
            if (GST_MESSAGE_TYPE(message) != GST_MESSAGE_SEGMENT_DONE) handle(message);
        });
    }

    void finish(Error error) {
        failure = error;
        playing = false;
        paused = false;
        if (pipeline) gst_element_set_state(pipeline->element(), GST_STATE_NULL);
    }

    /// A stream that cannot be decoded holds data that its format does not allow; anything else, such as an
    /// output that goes, is a failure to read on.
    static Error errorOf(GstMessage* message) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        const bool badData = error && error->domain == GST_STREAM_ERROR;
        if (error) g_error_free(error);
        return badData ? Error::BadData : Error::ReadFailed;
    }

    void handle(GstMessage* message) {
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ASYNC_DONE: return prerollDone();
        case GST_MESSAGE_SEGMENT_DONE: return playDone();
        case GST_MESSAGE_EOS: return finish(Error::None);
        case GST_MESSAGE_ERROR: return finish(errorOf(message));
        default: return;
        }
    }

    void prerollDone() {
        if (prerolled) return;
        prerolled = true;
        if ((segments || rate != kNormalSoundRate) && !seekTo(0, true)) return finish(Error::ReadFailed);
        if (!playing) return;
        started = true;
        if (!paused) gst_element_set_state(pipeline->element(), GST_STATE_PLAYING);
    }

    /// A sound that needs no seek before its first sample goes straight on to play; one that does waits a
    /// moment for its preroll, so that it need not wait for the next poll, which may be 100 ms away.
    bool startPlaying() {
        GstElement* bin = pipeline->element();
        if (!segments && rate == kNormalSoundRate)
            return gst_element_set_state(bin, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
        if (gst_element_set_state(bin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) return false;
        const GstStateChangeReturn preroll = gst_element_get_state(bin, nullptr, nullptr, kPrerollWait);
        if (preroll == GST_STATE_CHANGE_FAILURE) return false;
        // Still on its way: the poll that sees the preroll end seeks and plays it.
        if (preroll == GST_STATE_CHANGE_SUCCESS) prerollDone();
        return true;
    }

    void playDone() {
        if (playsLeft > 0) --playsLeft;
        if (playsLeft == 0) {
            finish(Error::None);
        } else if (!seekTo(0, false)) {
            finish(Error::ReadFailed);
        }
    }
};

void soundOutputStart() {
    if (!preparation().thread.joinable()) preparation().thread = std::thread(prepareElements);
}

void soundOutputEnd() {
    if (preparation().thread.joinable()) preparation().thread.join();
}

SoundOutput::SoundOutput() : player_(std::make_unique<Player>()) {}
SoundOutput::~SoundOutput() = default;

Error SoundOutput::play(Bytes wave, int32_t rate, int32_t plays) {
    stop();
    const Result<WaveFile> format = waveFileRead(wave);
    if (!format || (format->tag != kWavePcm && format->tag != kWaveMsAdpcm)) return Error::UnsupportedFormat;
    // A sound without a sample has nothing to play, however often it repeats: it is over at once.
    if (format->data.empty()) {
        player_ = std::make_unique<Player>();
        player_->rate = rate > 0 ? rate : kNormalSoundRate;
        player_->started = true;
        return Error::None;
    }
    if (!mediaStartGStreamer()) return Error::OpenFailed;

    auto player = std::make_unique<Player>();
    player->wave = std::move(wave);
    player->format = *format;
    player->rate = rate > 0 ? rate : kNormalSoundRate;
    player->playsLeft = plays == kPlayUntilStopped ? -1 : std::max(plays, 1);
    player->segments = player->playsLeft != 1;

    // The stream reads the bytes that the player keeps; it does not copy them.
    player->pipeline = makePlayerPipeline(player->wave, *format, mediaMakeAudioSink());
    if (!player->pipeline) return Error::OpenFailed;

    player->playing = true;
    if (!player->startPlaying()) return Error::OpenFailed;
    player_ = std::move(player);
    return Error::None;
}

void SoundOutput::stop() {
    player_->finish(Error::None);
    player_->pipeline.reset();
}

void SoundOutput::poll() {
    Player& player = *player_;
    if (!player.pipeline || !player.playing) return;
    player.pipeline->drain([&player](GstMessage* message) {
        if (player.playing) player.handle(message);
    });
}

bool SoundOutput::started() const { return player_->started; }
bool SoundOutput::playing() const { return player_->playing; }
bool SoundOutput::paused() const { return player_->paused; }
Error SoundOutput::failure() const { return player_->failure; }
int32_t SoundOutput::rate() const { return player_->rate; }

Error SoundOutput::pause(bool pause) {
    Player& player = *player_;
    if (!player.playing) return Error::LibraryNotFound;
    player.paused = pause;
    if (player.prerolled || pause) {
        gst_element_set_state(player.pipeline->element(), pause ? GST_STATE_PAUSED : GST_STATE_PLAYING);
    }
    return Error::None;
}

Error SoundOutput::seek(int64_t byte) {
    Player& player = *player_;
    // A place beyond the sound's data is refused, as one before its start is, and changes nothing.
    if (!player.playing || !player.prerolled || player.format.bytesPerSecond == 0 || byte < 0 ||
        uint64_t(byte) > player.format.data.size()) {
        return Error::LibraryNotFound;
    }
    const auto at = gint64(gst_util_uint64_scale(guint64(byte), GST_SECOND, player.format.bytesPerSecond));
    if (!player.seekTo(at, true)) return Error::LibraryNotFound;
    // A paused sound prerolls again at its new place, and tells no position until it has; one that plays
    // does so on its own as it goes on.
    if (player.paused)
        (void)gst_element_get_state(player.pipeline->element(), nullptr, nullptr, kPrerollWait);
    return Error::None;
}

Result<int64_t> SoundOutput::position() const {
    const Player& player = *player_;
    gint64 at = 0;
    if (!player.playing || !gst_element_query_position(player.pipeline->element(), GST_FORMAT_TIME, &at) ||
        at < 0) {
        return Error::LibraryNotFound;
    }
    return int64_t(gst_util_uint64_scale(guint64(at), player.format.bytesPerSecond, GST_SECOND));
}

void SoundOutput::setRate(int32_t rate) {
    Player& player = *player_;
    player.rate = std::max(rate, 1);
    if (!player.playing || !player.prerolled) return;
    gint64 at = 0;
    gst_element_query_position(player.pipeline->element(), GST_FORMAT_TIME, &at);
    if (!player.seekTo(std::max<gint64>(at, 0), true)) player.finish(Error::ReadFailed);
}

}  // namespace loom
