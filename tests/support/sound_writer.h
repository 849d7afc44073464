#pragma once

// Sound files made at test time: a plain 16-bit PCM WAV of the given samples, channels interleaved.

#include <cstdint>
#include <vector>

#include "platform/base/bytes.h"

namespace loom::test {

inline Bytes wavFile(uint32_t sampleRate, uint16_t channels, const std::vector<int16_t>& samples) {
    constexpr uint16_t kPcm = 1;
    constexpr uint16_t kBitsPerSample = 16;
    const uint32_t dataSize = uint32_t(samples.size() * sizeof(int16_t));
    const uint16_t frameSize = uint16_t(channels * sizeof(int16_t));
    ByteWriter out;
    out.bytes(asBytes("RIFF")).u32(36 + dataSize).bytes(asBytes("WAVE"));
    out.bytes(asBytes("fmt ")).u32(16).u16(kPcm).u16(channels).u32(sampleRate).u32(sampleRate * frameSize);
    out.u16(frameSize).u16(kBitsPerSample);
    out.bytes(asBytes("data")).u32(dataSize);
    for (const int16_t sample : samples) out.i16(sample);
    return out.take();
}

/// A mono MS ADPCM WAV of one 256-byte block whose nibbles are all 0: it decodes to `second`, `first`, and
/// then `first` for the remaining 498 samples.
inline constexpr uint16_t kAdpcmSamplesPerBlock = 500;

inline Bytes msAdpcmFile(uint32_t sampleRate, int16_t first, int16_t second) {
    constexpr uint16_t kMsAdpcm = 2;
    constexpr uint16_t kBlockAlign = 256;
    constexpr int16_t kCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                             {240, 0}, {460, -208}, {392, -232}};
    constexpr uint16_t kExtraSize = 4 + sizeof(kCoefficients);
    constexpr uint16_t kInitialDelta = 16;
    ByteWriter out;
    out.bytes(asBytes("RIFF")).u32(4 + 8 + 18 + kExtraSize + 8 + kBlockAlign).bytes(asBytes("WAVE"));
    out.bytes(asBytes("fmt ")).u32(18 + kExtraSize).u16(kMsAdpcm).u16(1).u32(sampleRate);
    out.u32(sampleRate * kBlockAlign / kAdpcmSamplesPerBlock).u16(kBlockAlign).u16(4).u16(kExtraSize);
    out.u16(kAdpcmSamplesPerBlock).u16(7);
    for (const auto& pair : kCoefficients) out.i16(pair[0]).i16(pair[1]);
    out.bytes(asBytes("data")).u32(kBlockAlign);
    out.u8(0).u16(kInitialDelta).i16(first).i16(second).zeros(kBlockAlign - 7);
    return out.take();
}

}  // namespace loom::test
