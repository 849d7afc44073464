#include "platform/media/sound_file.h"

#include <gio/gio.h>
#include <gst/app/gstappsink.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/qt/media_pipeline.h"

namespace loom {
namespace {

/// A header may claim any length; this bounds what one sound may take (half an hour of stereo at 48 kHz).
constexpr sf_count_t kMostSamples = sf_count_t(48000) * 2 * 60 * 30;

/// The library reads from memory through these.
struct MemoryFile {
    ByteView bytes;
    sf_count_t position = 0;
};

sf_count_t fileLength(void* user) { return sf_count_t(static_cast<MemoryFile*>(user)->bytes.size()); }

sf_count_t fileSeek(sf_count_t offset, int whence, void* user) {
    MemoryFile& file = *static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_CUR ? file.position : whence == SEEK_END ? fileLength(user) : 0;
    const sf_count_t target = base + offset;
    if (target < 0 || target > fileLength(user)) return -1;
    return file.position = target;
}

sf_count_t fileRead(void* destination, sf_count_t count, void* user) {
    MemoryFile& file = *static_cast<MemoryFile*>(user);
    const sf_count_t left = fileLength(user) - file.position;
    const sf_count_t taken = std::max<sf_count_t>(0, std::min(count, left));
    if (taken == 0) return 0;  // nothing is left, or there were no bytes at all
    std::memcpy(destination, file.bytes.data() + file.position, size_t(taken));
    file.position += taken;
    return taken;
}

sf_count_t fileWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t fileTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

struct CloseSound {
    void operator()(SNDFILE* sound) const { sf_close(sound); }
};
using OpenSound = std::unique_ptr<SNDFILE, CloseSound>;

struct Opened {
    OpenSound sound;
    SF_INFO info{};
};

std::optional<Opened> openSound(MemoryFile& file) {
    static SF_VIRTUAL_IO io = {fileLength, fileSeek, fileRead, fileWrite, fileTell};
    Opened opened;
    opened.sound.reset(sf_open_virtual(&io, SFM_READ, &opened.info, &file));
    if (!opened.sound || opened.info.channels <= 0 || opened.info.samplerate <= 0) return std::nullopt;
    return opened;
}

/// MPEG audio is named so: the library's extension for it, "m1a", is no name that its files go by.
constexpr std::string_view kMpegName = "MPEG";

std::string containerName(int format) {
    SF_FORMAT_INFO info{};
    info.format = format & SF_FORMAT_TYPEMASK;
    if (info.format == SF_FORMAT_MPEG) return std::string(kMpegName);
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.extension) return {};
    std::string name = info.extension;
    for (char& c : name) c = char(std::toupper(uint8_t(c)));
    return name;
}

SoundFormat formatOf(const SF_INFO& info) {
    return {info.samplerate, int16_t(info.channels), int64_t(info.frames), containerName(info.format)};
}

/// How long the decoder may take for one buffer before the stream counts as broken, asked in steps so that an
/// error ends the wait at once.
constexpr GstClockTime kDecodeWait = 10 * GST_SECOND;
constexpr GstClockTime kDecodeStep = 50 * GST_MSECOND;

/// Whether the bus says that the stream cannot be read: an error, or the decoder's warning that what it found
/// (a subtitle, say) leads to no sound. A warning of an element inside the decoder, about a damaged frame,
/// leaves the rest to be read.
bool streamFailed(GstBus* bus, GstElement* decoder) {
    bool failed = false;
    while (GstMessage* message =
               gst_bus_pop_filtered(bus, GstMessageType(GST_MESSAGE_ERROR | GST_MESSAGE_WARNING))) {
        failed = failed || GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR ||
                 GST_MESSAGE_SRC(message) == GST_OBJECT(decoder);
        gst_message_unref(message);
    }
    return failed;
}

/// Reads the sink to the end of the stream; false on an error, a stall or too many samples.
bool pullAll(GstElement* pipeline, GstElement* decoder, GstAppSink* sink, std::vector<int16_t>& samples) {
    GstBus* bus = gst_element_get_bus(pipeline);
    GstClockTime waited = 0;
    bool ok = true;
    while (ok && !gst_app_sink_is_eos(sink)) {
        if (GstSample* sample = gst_app_sink_try_pull_sample(sink, kDecodeStep)) {
            mediaAppendSamples(sample, samples);
            gst_sample_unref(sample);
            waited = 0;
            ok = samples.size() <= size_t(kMostSamples);
        } else if (streamFailed(bus, decoder)) {
            ok = false;
        } else {
            waited += kDecodeStep;
            ok = waited < kDecodeWait;
        }
    }
    gst_object_unref(bus);
    return ok;
}

/// The length in bytes that an MPEG stream's information frame announces for the file, 0 without one. The
/// frame is the first of the stream, after any tag, and holds "Xing" or "Info" behind its side information.
uint64_t mpegAnnouncedBytes(ByteView bytes) {
    constexpr size_t kTagHeaderSize = 10;
    constexpr uint8_t kTagFooterFlag = 0x10;
    constexpr uint32_t kFramesCounted = 1;
    constexpr uint32_t kBytesCounted = 2;
    const auto bigEndian = [&](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
               uint32_t(bytes[at + 3]);
    };
    size_t at = 0;
    if (bytes.size() >= kTagHeaderSize && std::memcmp(bytes.data(), "ID3", 3) == 0) {
        // The tag's size is kept in seven bits a byte.
        at = kTagHeaderSize + (size_t(bytes[6] & 0x7F) << 21 | size_t(bytes[7] & 0x7F) << 14 |
                               size_t(bytes[8] & 0x7F) << 7 | size_t(bytes[9] & 0x7F));
        if (bytes[5] & kTagFooterFlag) at += kTagHeaderSize;
    }
    if (at + 4 > bytes.size()) return 0;
    const uint32_t header = bigEndian(at);
    constexpr uint32_t kSync = 0xFFE00000;
    constexpr uint32_t kLayerThree = 1;
    constexpr uint32_t kVersionOne = 3;
    constexpr uint32_t kMono = 3;
    if ((header & kSync) != kSync || ((header >> 17) & 3) != kLayerThree) return 0;
    const bool versionOne = ((header >> 19) & 3) == kVersionOne;
    const bool mono = ((header >> 6) & 3) == kMono;
    const size_t sideInformation = versionOne ? (mono ? 17 : 32) : (mono ? 9 : 17);
    size_t tag = at + 4 + sideInformation;
    if (tag + 12 > bytes.size() ||
        (std::memcmp(bytes.data() + tag, "Xing", 4) != 0 && std::memcmp(bytes.data() + tag, "Info", 4) != 0))
        return 0;
    const uint32_t counted = bigEndian(tag + 4);
    tag += 8;
    if (counted & kFramesCounted) tag += 4;
    if (!(counted & kBytesCounted) || tag + 4 > bytes.size()) return 0;
    return bigEndian(tag);
}

/// An MPEG stream without a table of its frames tells the sound library a length estimated from its first
/// frame, and the library reads no further than that; the media library reads such a stream to its end.
std::optional<DecodedSound> decodeMpeg(ByteView bytes, SoundFormat format) {
    if (!mediaStartGStreamer()) return std::nullopt;
    const std::string description =
        "giostreamsrc name=source ! decodebin name=decoder ! audioconvert ! "
        "audio/x-raw,format=S16LE,layout=interleaved,"
        "channels=" +
        std::to_string(format.channels) + " ! appsink name=sink sync=false";
    GstElement* made = gst_parse_launch(description.c_str(), nullptr);
    if (!made) return std::nullopt;
    const MediaPipeline pipeline(GST_ELEMENT(gst_object_ref_sink(made)));
    GstElement* source = gst_bin_get_by_name(GST_BIN(made), "source");
    GstElement* sink = gst_bin_get_by_name(GST_BIN(made), "sink");
    // The stream reads the caller's bytes; it does not copy them.
    GInputStream* stream = g_memory_input_stream_new_from_data(bytes.data(), gssize(bytes.size()), nullptr);
    g_object_set(source, "stream", stream, nullptr);
    g_object_unref(stream);
    gst_object_unref(source);

    GstElement* decoder = gst_bin_get_by_name(GST_BIN(made), "decoder");
    DecodedSound sound{std::move(format), {}};
    const bool ok = gst_element_set_state(made, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE &&
                    pullAll(made, decoder, GST_APP_SINK(sink), sound.samples);
    gst_object_unref(decoder);
    gst_object_unref(sink);
    if (!ok || sound.samples.empty()) return std::nullopt;
    sound.format.frames = int64_t(sound.samples.size()) / sound.format.channels;
    return sound;
}

}  // namespace

bool mpegIsCutShort(ByteView bytes) { return bytes.size() < mpegAnnouncedBytes(bytes); }

std::optional<SoundFormat> probeSound(ByteView bytes) {
    MemoryFile file{bytes};
    const std::optional<Opened> opened = openSound(file);
    if (!opened) return std::nullopt;
    return formatOf(opened->info);
}

namespace {

/// Whether the samples are stored as floating-point numbers, of which 1.0 is full scale.
bool holdsFloats(const SF_INFO& info) {
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    return subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
}

/// The library reads floating-point samples as integers without scaling them, so that everything within full
/// scale comes out as 0 or 1; they are read as floats and scaled as it scales 16-bit samples into floats.
sf_count_t readShorts(const SF_INFO& info, SNDFILE* sound, int16_t* into, sf_count_t frames) {
    if (!holdsFloats(info)) return sf_readf_short(sound, into, frames);
    // A piece at a time, so that the floats take little room beside the samples.
    constexpr sf_count_t kPieceFrames = 4096;
    frames = std::min(frames, kPieceFrames);
    std::vector<float> floats(size_t(frames * info.channels));
    const sf_count_t read = sf_readf_float(sound, floats.data(), frames);
    for (sf_count_t i = 0; i < read * info.channels; ++i) {
        const float value = floats[size_t(i)];
        const float scaled = std::isnan(value) ? 0.0f : std::clamp(value * 32768.0f, -32768.0f, 32767.0f);
        into[i] = int16_t(std::lrint(scaled));
    }
    return read;
}

}  // namespace

std::optional<DecodedSound> decodeSound(ByteView bytes) {
    MemoryFile file{bytes};
    const std::optional<Opened> opened = openSound(file);
    if (!opened) return std::nullopt;
    if ((opened->info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        // The media library would read what is left of a stream cut short without a word.
        if (mpegIsCutShort(bytes)) return std::nullopt;
        return decodeMpeg(bytes, formatOf(opened->info));
    }
    const sf_count_t channels = opened->info.channels;
    if (opened->info.frames < 0 || opened->info.frames * channels > kMostSamples) return std::nullopt;
    // The length that compressed streams announce is an estimate, often a little more than they hold: what
    // counts is what the library reads without an error.
    DecodedSound sound{formatOf(opened->info), {}};
    sound.samples.resize(size_t(opened->info.frames * channels));
    sf_count_t frames = 0;
    while (frames < opened->info.frames) {
        const sf_count_t read =
            readShorts(opened->info, opened->sound.get(), sound.samples.data() + frames * channels,
                       opened->info.frames - frames);
        if (read <= 0) break;
        frames += read;
    }
    if (sf_error(opened->sound.get()) != SF_ERR_NO_ERROR || (frames == 0 && opened->info.frames > 0))
        return std::nullopt;
    sound.samples.resize(size_t(frames * channels));
    sound.format.frames = frames;
    return sound;
}

}  // namespace loom
