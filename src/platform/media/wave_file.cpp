/*
 * Walks the chunks of a RIFF WAVE file held in memory, once to read the sound and once to measure
 * how long the file is. Reading takes the format and data chunks, passes over others and refuses a
 * format outside the limits below. Measuring needs only the file's beginning, as it jumps from
 * chunk header to chunk header and stops at the data chunk's.
 */
#include "platform/media/wave_file.h"

#include <algorithm>
#include <string_view>

namespace loom {
namespace {

constexpr size_t kPcmFormatSize = 16;
/// The most that the media library mixes; it falls over a sound of more, which no recording has.
constexpr uint16_t kMostChannels = 63;
constexpr uint32_t kMostSampleRate = 4'000'000;
/// A sample of 64-bit floating point is the largest.
constexpr uint16_t kMostBitsPerSample = 64;
/// What a writer that streams leaves as the size of a data chunk whose end it never knew.
constexpr uint32_t kUnknownDataSize = 0xFFFFFFFF;

}  // namespace

bool waveFormatCanBeReal(const WaveFile& wave) {
    // Zero bits pass for compressed formats. The byte rate is not tested and may be zero, so code
    // that divides by it must check first, as `SoundOutput::seek` does.
    return wave.channels > 0 && wave.channels <= kMostChannels && wave.sampleRate > 0 &&
           wave.sampleRate <= kMostSampleRate && wave.blockAlign > 0 &&
           wave.bitsPerSample <= kMostBitsPerSample && (wave.tag != kWavePcm || wave.bitsPerSample > 0);
}

Result<WaveFile> waveFileRead(ByteView file) {
    ByteReader in(file);
    const std::string_view riff = asText(in.bytes(4));
    in.skip(4);
    const std::string_view kind = asText(in.bytes(4));
    if (!in.ok() || riff != "RIFF" || kind != "WAVE") return Error::UnsupportedFormat;
    WaveFile wave;
    bool hasFormat = false;
    bool hasData = false;
    while (in.ok() && in.remaining() >= 8) {
        const std::string_view id = asText(in.bytes(4));
        const uint32_t size = in.u32();
        const bool isData = id == "data";
        // Only a data chunk may carry the unknown size; its body then runs to the end of the file.
        if (size > in.remaining() && !(isData && size == kUnknownDataSize)) return Error::BadData;
        const ByteView body = in.bytes(std::min<size_t>(size, in.remaining()));
        ByteReader chunk(body);
        if (id == "fmt " && size >= kPcmFormatSize) {
            wave.tag = chunk.u16();
            wave.channels = chunk.u16();
            wave.sampleRate = chunk.u32();
            wave.bytesPerSecond = chunk.u32();
            wave.blockAlign = chunk.u16();
            wave.bitsPerSample = chunk.u16();
            if (chunk.remaining() >= 2)
                wave.extra = copyOf(chunk.bytes(std::min<size_t>(chunk.u16(), chunk.remaining())));
            if (!chunk.ok() || !waveFormatCanBeReal(wave)) return Error::BadData;
            hasFormat = true;
        } else if (isData) {
            // Points into the caller's bytes, which must outlive the result. An empty chunk still
            // counts as data, hence the separate flag.
            wave.data = body;
            hasData = true;
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte.
        if (size & 1) in.skip(1);
    }
    if (!hasFormat || !hasData) return Error::BadData;
    return wave;
}

std::optional<size_t> waveFileExtent(ByteView head) {
    constexpr size_t kChunkHeadSize = 8;
    ByteReader in(head);
    const std::string_view riff = asText(in.bytes(4));
    const uint32_t formSize = in.u32();
    const std::string_view kind = asText(in.bytes(4));
    if (!in.ok() || riff != "RIFF" || kind != "WAVE" || formSize == 0 || formSize == kUnknownDataSize)
        return std::nullopt;
    const size_t formEnd = kChunkHeadSize + size_t(formSize);
    for (size_t at = in.position(); at + kChunkHeadSize <= head.size();) {
        in.seek(at);
        const std::string_view id = asText(in.bytes(4));
        const uint32_t size = in.u32();
        if (id == "data") {
            if (size == kUnknownDataSize) return std::nullopt;
            // With a form size of 100 and a data header at 36 announcing 101 bytes, this is
            // max(108, 36 + 8 + 101 + 1) = 146.
            return std::max(formEnd, at + kChunkHeadSize + size_t(size) + (size & 1));
        }
        at += kChunkHeadSize + size_t(size) + (size & 1);
    }
    return std::nullopt;
}

}  // namespace loom
