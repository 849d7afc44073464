/*
 * Converts sounds between their stored form (a fixed header, optional extra format bytes, then
 * sample data), WAVE bytes and the chunk records of icons and buttons. Imported files become a
 * header and data, which are then split into records; reading goes the other way, and the data is
 * expanded only when it is to be played or exported. An icon keeps its header in chunk 1 and data
 * from chunk 2 on, while a button holds its header apart from its chunks. The start-up call hands
 * the viewer the function that turns stored bytes into playable samples, and the shut-down call
 * withdraws it.
 */
#include "media/sound/stored_sound.h"

#include <algorithm>
#include <cmath>

#include "components/media/media_ref.h"
#include "components/services/host.h"
#include "components/services/media_formats.h"
#include "components/services/viewer_component.h"
#include "core/text/string_table.h"
#include "platform/media/mace_expand.h"
#include "platform/media/sound_file.h"
#include "platform/media/wave_file.h"
#include "storage/icons/data_records.h"

namespace loom {
namespace {

// Offsets in the stored header.
constexpr size_t kDataSizeAt = 6;
constexpr size_t kFormatAt = 20;
constexpr size_t kChannelsAt = 24;
// The code is the byte at 27 and the rate the eight bytes at 28 to 35, so the two end just where
// the block alignment begins.
constexpr size_t kRateAt = 27;  ///< The rate code, then the stored rate.
constexpr size_t kBlockAlignAt = 36;
constexpr size_t kExtraSizeAt = 46;

constexpr size_t kPcmFormatSize = 16;
// Made up of 4 bytes for "WAVE", 8 for the format chunk's name and size, 16 for its plain fields
// and 8 for the data chunk's name and size.
constexpr size_t kRiffOverhead = 36;  ///< Of a RIFF size beyond the data, with a plain format chunk.

constexpr size_t kHeaderChunk = 1;
constexpr size_t kFirstDataChunk = 2;
/// A button's sound keeps its header apart, so its chunks are all data.
constexpr size_t kFirstButtonChunk = 1;

/// The sound's data in records from `firstChunk` on.
Result<ChunkList> soundDataRecords(FileIndex file, ByteView data, size_t firstChunk) {
    return mediaSoundPieces(file, RecordType::SoundData, data, firstChunk);
}

// Values of the header's expansion byte. They count only when the format is Expanded; with any
// other value the data passes through as stored.
constexpr uint8_t kThreeToOne = 1;
constexpr uint8_t kSixToOne = 2;

/// An expanded sound's data as the PCM it stands for; others as stored. None for an expanded sound whose
/// data cannot be expanded, as a damaged header's count of channels makes them.
std::optional<Bytes> expandedData(const SoundHeader& header, ByteView data) {
    // The header's size trims bytes beyond the sound, and the minimum covers a header that claims
    // more than there is: 1000 bytes with a size of 900 give 900, with a size of 5000 all 1000.
    data = data.first(std::min<size_t>(data.size(), header.dataSize));
    if (header.format != SoundDataFormat::Expanded ||
        (header.expansion != kThreeToOne && header.expansion != kSixToOne)) {
        return copyOf(data);
    }
    const MaceRatio ratio = header.expansion == kThreeToOne ? MaceRatio::ThreeToOne : MaceRatio::SixToOne;
    return maceExpand(data, ratio, header.channels);
}

/// What plays of the sound: nothing of one that cannot be expanded.
Bytes playedData(const SoundHeader& header, ByteView data) {
    // A failed expansion ends up as no samples, so a caller that must tell it from a silent, empty
    // sound asks soundCanBeExpanded first.
    return expandedData(header, data).value_or(Bytes());
}

// The caller passes only PCM or MS ADPCM, so whatever is not ADPCM is Plain here. The rate goes
// into storedRate and the rate code is left alone, since a known code would override it.
StoredSound fromWave(const WaveFile& wave) {
    StoredSound sound;
    SoundHeader& header = sound.header;
    header.format = wave.tag == kWaveMsAdpcm ? SoundDataFormat::Compressed : SoundDataFormat::Plain;
    header.channels = uint8_t(wave.channels);
    header.bitsPerSample = uint8_t(wave.bitsPerSample);
    header.storedRate = wave.sampleRate;
    header.blockAlign = wave.blockAlign;
    header.bytesPerSecond = wave.bytesPerSecond;
    if (header.format == SoundDataFormat::Compressed) {
        // The limit is the one soundHeaderRead applies, so what is kept here survives being
        // written and read back.
        header.extra =
            Bytes(wave.extra.begin(), wave.extra.begin() + std::min(wave.extra.size(), kMaxSoundExtraBytes));
    }
    sound.data = copyOf(wave.data);
    header.dataSize = uint32_t(sound.data.size());
    return sound;
}

// Describes the samples as interleaved 16-bit PCM: stereo at 44100 gives a block of 4 bytes and
// 176400 bytes per second. The caller checks channels and rate beforehand, because the casts here
// would hide a negative value.
StoredSound fromDecoded(const DecodedSound& decoded) {
    constexpr uint8_t kBits = 16;
    StoredSound sound;
    SoundHeader& header = sound.header;
    header.channels = uint8_t(decoded.format.channels);
    header.bitsPerSample = kBits;
    header.storedRate = decoded.format.sampleRate;
    header.blockAlign = uint16_t(decoded.format.channels * sizeof(int16_t));
    header.bytesPerSecond = uint32_t(decoded.format.sampleRate) * header.blockAlign;
    ByteWriter out;
    for (const int16_t sample : decoded.samples) out.i16(sample);
    sound.data = out.take();
    header.dataSize = uint32_t(sound.data.size());
    return sound;
}

}  // namespace

// None for an unknown code tells SoundHeader::sampleRate to use the stored rate instead.
std::optional<double> soundRateOfCode(uint8_t code) {
    switch (code) {
    case 1: return 5563.6363525390625;
    case 2: return 7418.18180847168;
    case 3:
    case 5: return 11025.0;
    case 4:
    case 6: return 22050.0;
    default: return std::nullopt;
    }
}

// A known code wins over the stored rate, and fractions are cut off: code 2 gives 7418, whatever
// storedRate holds.
int32_t SoundHeader::sampleRate() const {
    const double rate = soundRateOfCode(rateCode).value_or(storedRate);
    // The stored rate comes from a file and may be anything. Converting a NaN or an out-of-range
    // double to an integer is undefined, so those, like zero and negative rates, become 0.
    return std::isfinite(rate) && rate > 0 && rate < double(INT32_MAX) ? int32_t(rate) : 0;
}

// None when the bytes are shorter than the fixed header. The result holds copies, so it may
// outlive the record that the bytes came from.
std::optional<SoundHeader> soundHeaderRead(ByteView stored) {
    if (stored.size() < kSoundHeaderSize) return std::nullopt;
    SoundHeader header;
    header.dataSize = readAt(stored, kDataSizeAt).u32();
    ByteReader format = readAt(stored, kFormatAt);
    header.format = SoundDataFormat(format.u8());
    header.expansion = format.u8();
    ByteReader shape = readAt(stored, kChannelsAt);
    header.channels = shape.u8();
    // Byte 25 lies between channels and bits and carries nothing here; soundHeaderWrite fills it
    // with zero.
    shape.skip(1);
    header.bitsPerSample = shape.u8();
    ByteReader rate = readAt(stored, kRateAt);
    header.rateCode = rate.u8();
    header.storedRate = rate.f64();
    ByteReader rest = readAt(stored, kBlockAlignAt);
    header.blockAlign = rest.u16();
    header.bytesPerSecond = rest.u32();
    const uint16_t extraSize = readAt(stored, kExtraSizeAt).u16();
    if (header.format == SoundDataFormat::Compressed) {
        // The stated size is trusted only as far as bytes follow the header and the limit allows.
        // The subtraction cannot wrap, since shorter input was turned away at the top.
        const size_t kept =
            std::min({size_t(extraSize), stored.size() - kSoundHeaderSize, kMaxSoundExtraBytes});
        header.extra = copyOf(stored.subspan(kSoundHeaderSize, kept));
    }
    return header;
}

// The counterpart of soundHeaderRead, using the same offsets. Bytes that no field covers stay
// zero, and the extra bytes follow the fixed part, where the reader looks for them.
Bytes soundHeaderWrite(const SoundHeader& header) {
    Bytes stored(kSoundHeaderSize);
    writeAt(stored, kDataSizeAt).u32(header.dataSize);
    writeAt(stored, kFormatAt).u8(uint8_t(header.format)).u8(header.expansion);
    // One run from byte 24 to 35: channels, the zero byte, bits, rate code, rate. Adding or
    // dropping a field here would shift those after it away from the offsets that the reader uses.
    writeAt(stored, kChannelsAt)
        .u8(header.channels)
        .u8(0)
        .u8(header.bitsPerSample)
        .u8(header.rateCode)
        .f64(header.storedRate);
    writeAt(stored, kBlockAlignAt).u16(header.blockAlign).u32(header.bytesPerSecond);
    writeAt(stored, kExtraSizeAt).u16(uint16_t(header.extra.size()));
    stored.insert(stored.end(), header.extra.begin(), header.extra.end());
    return stored;
}

// Gives everything up to the first data byte. The size is passed in because expanded samples take
// more room than the header's dataSize says.
Bytes soundWaveHeader(const SoundHeader& header, uint32_t dataSize) {
    const bool compressed = header.format == SoundDataFormat::Compressed;
    const auto extraSize = uint32_t(compressed ? header.extra.size() : 0);
    // The 2 is the field that holds the size of the extra bytes; a plain format chunk has neither.
    const auto formatSize = uint32_t(compressed ? kPcmFormatSize + 2 + extraSize : kPcmFormatSize);
    // A chunk of an odd size is followed by a byte that keeps the next one at an even offset.
    const uint32_t formatPad = formatSize & 1;
    ByteWriter out;
    out.bytes(asBytes("RIFF"));
    // With 1000 bytes of data and 32 extra bytes the format chunk is 50 and the RIFF size 1000 +
    // 50 - 16 + 0 + 36 = 1070. With 31 extra bytes it is 49 plus one of padding, again 1070. The
    // pad counts here but not in the chunk's own size.
    out.u32(dataSize + formatSize - kPcmFormatSize + formatPad + kRiffOverhead);
    out.bytes(asBytes("WAVE")).bytes(asBytes("fmt "));
    out.u32(formatSize);
    out.u16(compressed ? kWaveMsAdpcm : kWavePcm).u16(header.channels).u32(uint32_t(header.sampleRate()));
    if (header.format == SoundDataFormat::Expanded) {
        // What the expansion gives, whatever the stored header says of the compressed data.
        constexpr uint16_t kExpandedBits = 8;
        // At 8 bits a frame takes one byte per channel, so the channel count is also the block
        // alignment: stereo at 22050 gives 44100 bytes per second.
        out.u32(uint32_t(header.sampleRate()) * header.channels).u16(header.channels).u16(kExpandedBits);
    } else {
        out.u32(header.bytesPerSecond).u16(header.blockAlign).u16(header.bitsPerSample);
    }
    if (compressed) out.u16(uint16_t(extraSize)).bytes(header.extra).zeros(formatPad);
    out.bytes(asBytes("data")).u32(dataSize);
    return out.take();
}

Bytes soundWaveFile(const SoundHeader& header, ByteView data) {
    const Bytes played = playedData(header, data);
    Bytes wave = soundWaveHeader(header, uint32_t(played.size()));
    wave.insert(wave.end(), played.begin(), played.end());
    return wave;
}

bool soundCanBeExpanded(const SoundHeader& header, ByteView data) {
    return expandedData(header, data).has_value();
}

std::optional<Bytes> storedSoundPlayed(ByteView stored) {
    const std::optional<SoundHeader> header = soundHeaderRead(stored);
    if (!header) return std::nullopt;
    // The data begins after all the extra bytes that the header states, even those beyond the
    // limit that soundHeaderRead keeps. A stated size that runs past the end leaves empty data
    // instead of an invalid range.
    const size_t dataAt = std::min(stored.size(), kSoundHeaderSize + readAt(stored, kExtraSizeAt).u16());
    return expandedData(*header, stored.subspan(dataAt));
}

Result<Bytes> soundExportedWave(const StoredSound& sound) {
    // Header, extra bytes and data in one run, the layout that storedSoundPlayed takes apart.
    Bytes stored = soundHeaderWrite(sound.header);
    stored.insert(stored.end(), sound.data.begin(), sound.data.end());
    const Result<KovPtr<KovDataObject>> data = viewerDataOf(stored, kFormatSound);
    if (!data) return data.error();
    const Result<Bytes> samples = viewerSoundOf(data->get());
    if (!samples) return samples.error();
    // The size comes from the samples that the viewer returned, not from the stored data.
    Bytes wave = soundWaveHeader(sound.header, uint32_t(samples->size()));
    wave.insert(wave.end(), samples->begin(), samples->end());
    return wave;
}

void storedSoundStartUp() { viewerHooks().playedSamples = storedSoundPlayed; }

// Resets the whole set of hooks, not just the one set at start-up.
void storedSoundShutDown() { viewerHooks() = {}; }

std::string_view soundCompressionName(const SoundHeader& header) {
    // The four texts have consecutive numbers, 6990 to 6993, so the order of the names here must
    // match the string table.
    enum Text { kThreeToOneText = 6990, kSixToOneText, kMsAdpcmText, kUncompressedText };
    if (header.format == SoundDataFormat::Expanded && header.expansion == kThreeToOne)
        return strLoadText(kThreeToOneText);
    if (header.format == SoundDataFormat::Expanded && header.expansion == kSixToOne)
        return strLoadText(kSixToOneText);
    if (header.format == SoundDataFormat::Compressed) return strLoadText(kMsAdpcmText);
    // Also reached by an Expanded sound with an unknown expansion value, in line with
    // expandedData, which leaves its data as it is.
    return strLoadText(kUncompressedText);
}

// WAVE files with PCM or MS ADPCM are kept in their own encoding; other input goes to the decoder
// and is stored as 16-bit PCM. A damaged WAVE file stops at once and is not offered to the
// decoder.
Result<StoredSound> storedSoundFromFile(ByteView file) {
    const Result<WaveFile> wave = waveFileRead(file);
    if (wave.error() == Error::BadData) return Error::BadData;
    if (wave && (wave->tag == kWavePcm || wave->tag == kWaveMsAdpcm)) return fromWave(*wave);
    if (mpegIsCutShort(file)) return Error::BadData;
    const std::optional<DecodedSound> decoded = decodeSound(file);
    if (!decoded) return Error::UnsupportedFormat;
    // Stored as 16-bit PCM, its header must say what the sound is, and what it says must play.
    const auto channels = uint16_t(std::max<int16_t>(decoded->format.channels, 0));
    const WaveFile stored{.tag = kWavePcm,
                          .channels = channels,
                          .sampleRate = uint32_t(std::max(decoded->format.sampleRate, 0)),
                          .blockAlign = uint16_t(channels * sizeof(int16_t)),
                          .bitsPerSample = 16};
    if (!waveFormatCanBeReal(stored)) return Error::BadData;
    return fromDecoded(*decoded);
}

Result<StoredSound> storedSoundOfButton(const ButtonSound& sound) {
    std::optional<SoundHeader> header = soundHeaderRead(sound.descriptor);
    if (!header) return Error::DamagedFile;
    Result<Bytes> data = chunkListJoin(sound.data);
    if (!data) return data.error();
    return StoredSound{*std::move(header), *std::move(data)};
}

// Looks only at the number of chunks, so iconSoundHeader can still find none when the header
// cannot be read.
bool iconHasStoredSound(IconId icon) {
    const std::optional<ChunkList> list = iconRecordListGet(icon);
    return list && chunkListCount(*list) >= kHeaderChunk;
}

// Reads chunk 1 alone, which spares joining the data when only the sound's properties are wanted.
std::optional<SoundHeader> iconSoundHeader(IconId icon) {
    const std::optional<ChunkList> list = iconRecordListGet(icon);
    if (!list || chunkListCount(*list) < kHeaderChunk) return std::nullopt;
    Result<RecordLock> first = chunkGet(*list, kHeaderChunk);
    if (!first) return std::nullopt;
    return soundHeaderRead(first->bytes());
}

Result<StoredSound> iconStoredSound(IconId icon) {
    const std::optional<ChunkList> list = iconRecordListGet(icon);
    // An icon without records gives a different error from one whose header is too short, which is
    // DamagedFile below.
    if (!list || chunkListCount(*list) < kHeaderChunk) return Error::LibraryNotFound;
    Result<RecordLock> first = chunkGet(*list, kHeaderChunk);
    if (!first) return first.error();
    std::optional<SoundHeader> header = soundHeaderRead(first->bytes());
    if (!header) return Error::DamagedFile;
    Result<Bytes> data = chunkListJoin(*list, kFirstDataChunk);
    if (!data) return data.error();
    return StoredSound{*std::move(header), *std::move(data)};
}

// The records belong to no icon yet: the caller must attach them or delete them. Data goes in from
// chunk 2, then the header into chunk 1; if that fails, the data records are deleted so that none
// stay behind in the file.
Result<ChunkList> soundRecordsMake(FileIndex file, const StoredSound& sound) {
    Result<ChunkList> list = soundDataRecords(file, sound.data, kFirstDataChunk);
    if (!list) return list.error();
    const Error error =
        chunkPut(*list, kHeaderChunk, RecordType::SoundDescriptor, soundHeaderWrite(sound.header));
    if (!failed(error)) return list;
    chunkListDeleteAll(*list);
    return error;
}

Result<ButtonSound> buttonSoundMake(FileIndex file, const StoredSound& sound) {
    Result<ChunkList> list = soundDataRecords(file, sound.data, kFirstButtonChunk);
    if (!list) return list.error();
    // The header travels as bytes beside the list, which storedSoundOfButton reads back as the
    // descriptor.
    return ButtonSound{*std::move(list), soundHeaderWrite(sound.header)};
}

Error iconStoreSound(IconId icon, const StoredSound& sound) {
    Result<ChunkList> list = soundRecordsMake(icon.file(), sound);
    if (!list) return list.error();
    const Error error = iconRecordListAttach(icon, *list);
    // Until attaching succeeds nothing refers to the new records, so they are removed here.
    if (failed(error)) chunkListDeleteAll(*list);
    return error;
}

}  // namespace loom
