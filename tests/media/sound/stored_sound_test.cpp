/*
 * Checks how sound files become stored sounds and how those turn back into WAVE files. Input comes
 * from bytes built in memory or from an encoded tone, storedSoundFromFile gives a header and its
 * data, and soundWaveFile joins the two again. The other tests start from a SoundHeader set by
 * hand, to reach rate codes, oversized records and expanded data.
 */
#include "media/sound/stored_sound.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/media/wave_file.h"
#include "support/movie_writer.h"
#include "support/sound_writer.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

// A 32-bit float WAVE file, a kind that is not stored as it is.
Bytes floatWave(uint32_t rate, const std::vector<float>& samples) {
    constexpr uint16_t kFloat = 3;
    const auto dataSize = uint32_t(samples.size() * sizeof(float));
    ByteWriter out;
    // The RIFF size leaves out the file's first 8 bytes: 36 is 4 for the form name, 24 for the
    // format chunk and 8 for the head of the data chunk.
    out.bytes(asBytes("RIFF")).u32(36 + dataSize).bytes(asBytes("WAVE"));
    out.bytes(asBytes("fmt ")).u32(16).u16(kFloat).u16(1).u32(rate).u32(rate * 4).u16(4).u16(32);
    out.bytes(asBytes("data")).u32(dataSize);
    for (const float sample : samples) out.u32(std::bit_cast<uint32_t>(sample));
    return out.take();
}

TEST(StoredSound, PcmKeepsItsDataAndPlaysAsTheSameWaveFile) {
    const Bytes wave = test::wavFile(22050, 2, {1, -1, 300, -300, 7, 8});
    const Result<StoredSound> sound = storedSoundFromFile(wave);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->header.channels, 2);
    EXPECT_EQ(sound->header.bitsPerSample, 16);
    EXPECT_EQ(sound->header.sampleRate(), 22050);
    EXPECT_EQ(sound->header.dataSize, 12u);
    // The header goes through its stored record first, so a field that the record loses would show
    // in the rebuilt file, which must match the source byte for byte.
    const std::optional<SoundHeader> back = soundHeaderRead(soundHeaderWrite(sound->header));
    ASSERT_TRUE(back);
    EXPECT_EQ(soundWaveFile(*back, sound->data), wave);
}

TEST(StoredSound, OtherKindsBecomeSixteenBitPcmAndWhatIsNoSoundIsRefused) {
    // Floats keep their loudness: full scale is 1.0, and what lies beyond it or is no number is cut.
    const Result<StoredSound> sound = storedSoundFromFile(
        floatWave(8000, {0.5f, -0.5f, 0.0f, 0.25f, 1.5f, -1.0f, std::numeric_limits<float>::quiet_NaN()}));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->header.format, SoundDataFormat::Plain);
    EXPECT_EQ(sound->header.bitsPerSample, 16);
    EXPECT_EQ(sound->header.bytesPerSecond, 16000u);
    ASSERT_EQ(sound->data.size(), 14u);
    ByteReader samples(sound->data);
    // A sample is the float times 32768, cut to the 16-bit range: 0.5 gives 16384 and 1.5 stops at
    // 32767, while -1.0 just fits as -32768. The last value, no number, becomes silence.
    for (const int16_t expected : {16384, -16384, 0, 8192, 32767, -32768, 0})
        EXPECT_EQ(samples.i16(), expected);
    EXPECT_EQ(storedSoundFromFile(asBytes("no sound at all")).error(), Error::UnsupportedFormat);
}

TEST(StoredSound, AnMp3BecomesPcmAsLongAsItsTone) {
    constexpr int32_t kRate = 22050;
    // The encoder's delay and the padding of its last frame add less than three frames of 576 samples.
    constexpr int64_t kCodedFrame = 576;
    const TempFolder folder;
    for (const test::Mp3Kind kind : {test::Mp3Kind::ConstantWithTable, test::Mp3Kind::VariableBare}) {
        const std::string path = folder.hostPath("tone.mp3");
        // The skip returns from the whole test, so without an encoder the check after the loop
        // does not run either.
        if (!test::writeMp3Sound(path, kRate, 1, kRate, kind)) GTEST_SKIP() << "no MP3 encoder";
        const std::string file = folder.read("tone.mp3");
        const Result<StoredSound> sound = storedSoundFromFile(asBytes(file));
        ASSERT_TRUE(sound) << int(kind);
        EXPECT_EQ(sound->header.format, SoundDataFormat::Plain);
        EXPECT_EQ(sound->header.sampleRate(), kRate);
        // Each frame is two bytes, one 16-bit sample. The count must lie from 22050 up to, but not
        // including, 22050 + 3 * 576 = 23778.
        const int64_t frames = int64_t(sound->data.size()) / 2;
        EXPECT_GE(frames, kRate) << int(kind);
        EXPECT_LT(frames, kRate + 3 * kCodedFrame) << int(kind);
    }
    // Bytes of 0xFF hold the set bits that begin an MPEG audio frame, but they make no valid frame
    // header.
    EXPECT_FALSE(storedSoundFromFile(asBytes(std::string(1000, char(0xFF)))));
}

TEST(StoredSound, RateCodesAndTheLimitOfExtraFormatBytes) {
    SoundHeader header;
    // The fraction is dropped, not rounded. The rate codes set below win over this stored rate,
    // which stays in the header.
    header.storedRate = 44100.7;
    EXPECT_EQ(header.sampleRate(), 44100);
    header.rateCode = 1;
    EXPECT_EQ(header.sampleRate(), 5563);
    header.rateCode = 5;
    EXPECT_EQ(header.sampleRate(), 11025);

    // A compressed header that announces 300 extra bytes in a 320-byte record keeps 256 of them.
    header.format = SoundDataFormat::Compressed;
    header.extra = Bytes(272, 9);
    Bytes stored = soundHeaderWrite(header);
    // The count is overwritten in the finished record because the header itself holds only 272
    // bytes.
    writeAt(stored, 46).u16(300);
    const std::optional<SoundHeader> read = soundHeaderRead(stored);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->extra.size(), kMaxSoundExtraBytes);
    EXPECT_FALSE(soundHeaderRead(Bytes(kSoundHeaderSize - 1)));
}

// An expanded sound plays and exports as the 8-bit PCM that its MACE data stand for, three or six times
// their size, and holds as many bytes as it declares.
TEST(StoredSound, ExpandedSoundsBecomeThePcmTheyAnnounce) {
    Bytes stored(1000);
    for (size_t i = 0; i < stored.size(); ++i) stored[i] = uint8_t(i * 37);
    for (const auto& [code, played] : {std::pair{uint8_t(1), 3000u}, std::pair{uint8_t(2), 6000u}}) {
        SoundHeader header;
        header.format = SoundDataFormat::Expanded;
        header.expansion = code;
        header.channels = 1;
        header.rateCode = 3;
        header.dataSize = uint32_t(stored.size());
        const Bytes wave = soundWaveFile(header, stored);
        const Result<WaveFile> read = waveFileRead(wave);
        ASSERT_TRUE(read) << int(code);
        EXPECT_EQ(readAt(wave, 4).u32(), played + 36) << int(code);
        EXPECT_EQ(read->tag, kWavePcm);
        EXPECT_EQ(read->bitsPerSample, 8);
        EXPECT_EQ(read->bytesPerSecond, 11025u);
        EXPECT_EQ(read->data.size(), played) << int(code);
        // The right size alone could also come from copying the input and padding it, so the first
        // 1000 bytes must differ from the stored ones.
        EXPECT_FALSE(std::equal(stored.begin(), stored.end(), read->data.begin())) << "the stored bytes";
    }
}

TEST(StoredSound, TheNameOfItsDataFollowsFormatAndRatio) {
    using enum SoundDataFormat;
    // The ratio counts only for expanded data: with ratio 0 that falls back to the uncompressed
    // name, and plain data keep that name even with ratio 1.
    const std::tuple<SoundDataFormat, uint8_t, std::string_view> cases[] = {
        {Expanded, 1, "AIFF w/MACE 3:1 Compression"},
        {Expanded, 2, "AIFF w/MACE 6:1 Compression"},
        {Expanded, 0, "Uncompressed Sound"},
        {Compressed, 0, "WAVE w/MSADPCM Compression"},
        {Plain, 1, "Uncompressed Sound"},
    };
    for (const auto& [format, ratio, name] : cases) {
        SoundHeader header;
        header.format = format;
        header.expansion = ratio;
        EXPECT_EQ(soundCompressionName(header), name) << int(format) << " " << int(ratio);
    }
}

}  // namespace
}  // namespace loom
