#pragma once

// The chunks of a RIFF WAVE file that playing and storing a sound need.

#include <cstdint>
#include <optional>

#include "platform/base/bytes.h"

namespace loom {

/// Format tags.
inline constexpr uint16_t kWavePcm = 1;
inline constexpr uint16_t kWaveMsAdpcm = 2;

struct WaveFile {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t bytesPerSecond = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    Bytes extra;
    /// Within the file; cut to what the file holds.
    ByteView data;
};

/// None for what is no WAVE file with a format and a data chunk.
std::optional<WaveFile> waveFileRead(ByteView file);

}  // namespace loom
