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

}  // namespace loom::test
