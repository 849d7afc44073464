// Reads the input as a sound file that the author imports, and as the stored header of a Sound icon's sound
// followed by its data. What is stored must play as a WAVE file that says what the stored header says.

#include <cstdlib>

#include "media/sound/stored_sound.h"
#include "platform/media/wave_file.h"

namespace loom {
namespace {

/// The WAVE file that a stored sound plays as reads again, with the stored header's shape.
void playsAsStored(const StoredSound& sound) {
    const Bytes played = soundWaveFile(sound.header, sound.data);
    const Result<WaveFile> wave = waveFileRead(played);
    if (!wave || wave->channels != sound.header.channels ||
        wave->sampleRate != uint32_t(sound.header.sampleRate()) || wave->data.size() != sound.header.dataSize)
        std::abort();
}

void importAsFile(ByteView file) {
    const Result<StoredSound> sound = storedSoundFromFile(file);
    if (!sound) {
        if (sound.error() != Error::BadData && sound.error() != Error::UnsupportedFormat) std::abort();
        return;
    }
    const std::optional<SoundHeader> header = soundHeaderRead(soundHeaderWrite(sound->header));
    if (!header || soundHeaderWrite(*header) != soundHeaderWrite(sound->header)) std::abort();
    playsAsStored(*sound);

    // A WAVE file that is stored as it is keeps its shape; any other sound becomes 16-bit PCM.
    const Result<WaveFile> original = waveFileRead(file);
    const bool keptAsItIs = original && (original->tag == kWavePcm || original->tag == kWaveMsAdpcm);
    const WaveFile kept = keptAsItIs ? *original : WaveFile{};
    const uint16_t channels = keptAsItIs ? kept.channels : uint16_t(sound->header.blockAlign / 2);
    const uint16_t bits = keptAsItIs ? kept.bitsPerSample : 16;
    if (sound->header.channels != channels || sound->header.bitsPerSample != bits) std::abort();
}

/// A Sound icon's records hold any header; playing it may fail, never misread.
void playStored(ByteView stored) {
    const std::optional<SoundHeader> header = soundHeaderRead(stored);
    if (!header) return;
    const ByteView data = stored.subspan(std::min(stored.size(), kSoundHeaderSize + header->extra.size()));
    (void)soundWaveFile(*header, data);
    (void)soundCompressionName(*header);
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    const ByteView input(data, size);
    importAsFile(input);
    playStored(input);
    return 0;
}
