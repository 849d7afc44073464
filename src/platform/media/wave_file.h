#pragma once

// The chunks of a RIFF WAVE file that playing and storing a sound need.

#include <cstdint>
#include <optional>

#include "platform/base/bytes.h"
#include "platform/base/error.h"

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

/// Whether a recording could have the format: with channels, a rate and a block, and no more of them, nor
/// more bits to a sample, than any recording has or a stored sound's header can count.
bool waveFormatCanBeReal(const WaveFile& wave);

/// `Error::UnsupportedFormat` for what is no RIFF WAVE file. `Error::BadData` for one that cannot be real:
/// without a format or data chunk, cut off within them, or with a format that no recording has.
Result<WaveFile> waveFileRead(ByteView file);

/// How many bytes of a file that begins with `head` a WAVE file is: its RIFF form, or more where the data
/// chunk reaches further. None when the head is no WAVE file, or does not tell, as one written as a stream
/// does not.
std::optional<size_t> waveFileExtent(ByteView head);

}  // namespace loom
