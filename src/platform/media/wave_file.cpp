#include "platform/media/wave_file.h"

#include <algorithm>
#include <string_view>

namespace loom {
namespace {

constexpr size_t kPcmFormatSize = 16;

}  // namespace

std::optional<WaveFile> waveFileRead(ByteView file) {
    ByteReader in(file);
    const std::string_view riff = asText(in.bytes(4));
    in.skip(4);
    const std::string_view kind = asText(in.bytes(4));
    if (!in.ok() || riff != "RIFF" || kind != "WAVE") return std::nullopt;
    WaveFile wave;
    bool hasFormat = false;
    bool hasData = false;
    while (in.ok() && in.remaining() >= 8) {
        const std::string_view id = asText(in.bytes(4));
        const uint32_t size = in.u32();
        // A data chunk that claims more than the file holds is cut to what is there.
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
            hasFormat = chunk.ok();
        } else if (id == "data") {
            wave.data = body;
            hasData = true;
        }
        if (size & 1) in.skip(1);
    }
    if (!hasFormat || !hasData) return std::nullopt;
    return wave;
}

}  // namespace loom
