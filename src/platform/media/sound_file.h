#pragma once

// Reading sound files: WAV, AIFF, AU, FLAC, Ogg Vorbis, MP3 and the other formats that the sound library
// knows, from their bytes in memory; MP3 samples come through the media library, which reads a stream to its
// end. The samples come as signed 16-bit numbers, channels interleaved.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/bytes.h"

namespace loom {

struct SoundFormat {
    int32_t sampleRate = 0;
    int16_t channels = 0;
    int64_t frames = 0;
    /// The sound library's name of the container, such as "WAV" or "FLAC".
    std::string container;
};

struct DecodedSound {
    SoundFormat format;
    std::vector<int16_t> samples;
};

/// Only the format. None when the bytes are no sound that the library reads.
std::optional<SoundFormat> probeSound(ByteView bytes);

/// None when the bytes are no sound, or one that the library fails to read, or an MPEG stream cut short.
std::optional<DecodedSound> decodeSound(ByteView bytes);

/// Whether the bytes are an MPEG stream that holds fewer bytes than its information frame announces.
bool mpegIsCutShort(ByteView bytes);

}  // namespace loom
