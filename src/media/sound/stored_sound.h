#pragma once

// How a Sound icon keeps its sound in the course: a chunk list whose first chunk is the sound header and
// whose others hold the sound's data, PCM or MS ADPCM. The header also describes the sounds of buttons.

#include <cstdint>
#include <optional>

#include "buttons/button_sounds.h"
#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"
#include "storage/groups/chunk_list.h"

namespace loom {

/// The header's kinds of data.
enum class SoundDataFormat : uint8_t {
    Plain = 0,
    Compressed = 2,  ///< MS ADPCM, whose extra format bytes follow the header.
    Expanded = 3,    ///< Three or six times larger when played.
};

struct SoundHeader {
    uint32_t dataSize = 0;
    SoundDataFormat format = SoundDataFormat::Plain;
    uint8_t expansion = 0;  ///< 1: three times, 2: six times.
    uint8_t channels = 1;
    uint8_t bitsPerSample = 16;
    uint8_t rateCode = 0;  ///< 0 takes `storedRate`.
    double storedRate = 0;
    uint16_t blockAlign = 0;
    uint32_t bytesPerSecond = 0;
    Bytes extra;  ///< The format bytes that follow the header of a compressed sound.

    /// Through the rate code, whole hertz.
    int32_t sampleRate() const;
};

inline constexpr size_t kSoundHeaderSize = 48;
/// Of the extra format bytes that a WAVE file gets.
inline constexpr size_t kMaxSoundExtraBytes = 256;

std::optional<SoundHeader> soundHeaderRead(ByteView stored);
Bytes soundHeaderWrite(const SoundHeader& header);

/// The sample rate that a rate code stands for, or none when the code leaves it to the stored rate.
std::optional<double> soundRateOfCode(uint8_t code);

/// A WAVE file of the sound, as it is played.
Bytes soundWaveFile(const SoundHeader& header, ByteView data);
/// False for an expanded sound whose data cannot be expanded, whose file holds no samples.
bool soundCanBeExpanded(const SoundHeader& header, ByteView data);
/// The header of such a file, for data of the size.
Bytes soundWaveHeader(const SoundHeader& header, uint32_t dataSize);

struct StoredSound {
    SoundHeader header;
    Bytes data;
};

/// The samples that a sound in its stored form plays: its header, then its data; those of an expanded sound
/// expanded. None when the header is cut short, or the data of an expanded sound cannot be expanded.
std::optional<Bytes> storedSoundPlayed(ByteView stored);

/// A WAVE file of the sound as it is exported: the header that the sound's header makes, then the samples
/// that the viewer services make of the sound in its stored form, under the media format of sounds.
/// `ZorbNotFound` while no viewer runs, the viewer's answer when it converts none.
Result<Bytes> soundExportedWave(const StoredSound& sound);

/// The program's own viewer services play sounds in their stored form through `storedSoundPlayed`.
void storedSoundStartUp();
void storedSoundShutDown();

/// The name of the sound's kind of data, as the header tells it, such as "Uncompressed Sound".
std::string_view soundCompressionName(const SoundHeader& header);

/// A sound file as it is stored: PCM and MS ADPCM WAVE files keep their data, anything else that the sound
/// library reads becomes 16-bit PCM. `UnsupportedFormat` for what is no sound, `BadData` for one whose
/// format no recording has.
Result<StoredSound> storedSoundFromFile(ByteView file);

/// The sound of a button's state, whose descriptor is a sound header. `DamagedFile` for a descriptor cut
/// short, the records' error for data that cannot be read.
Result<StoredSound> storedSoundOfButton(const ButtonSound& sound);

/// The icon's own sound. `LibraryNotFound` when it has none, `DamagedFile` for a header cut short and the
/// records' error (`MissingRecord`, `DamagedFile`) for records that cannot be read.
Result<StoredSound> iconStoredSound(IconId icon);
/// Whether the icon's records hold a sound of its own, readable or not.
bool iconHasStoredSound(IconId icon);
/// Only the header of the icon's own sound.
std::optional<SoundHeader> iconSoundHeader(IconId icon);
// A sound of more than 16384 bytes shows the progress of making its records, whose Cancel ends with
// `SaveCancelled`.

/// The records of a sound in a file, which nothing lists yet. A failure leaves none behind.
Result<ChunkList> soundRecordsMake(FileIndex file, const StoredSound& sound);
/// A sound as a button's state keeps it: its data in records of the file that nothing lists yet, and its
/// header as the descriptor. A failure leaves no record behind.
Result<ButtonSound> buttonSoundMake(FileIndex file, const StoredSound& sound);
/// Replaces the icon's sound. A failure changes nothing.
Error iconStoreSound(IconId icon, const StoredSound& sound);

}  // namespace loom
