#include "platform/media/sound_output.h"

#include <gtest/gtest.h>

#include "platform/media/media_capture.h"
#include "support/patience.h"
#include "support/sound_writer.h"

namespace loom {
namespace {

constexpr uint32_t kRate = 8000;

std::vector<int16_t> ramp(size_t count) {
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = int16_t(i * 7 - 3000);
    return samples;
}

class SoundOutputTest : public ::testing::Test {
protected:
    void SetUp() override { mediaCaptureAudio(true); }
    void TearDown() override { mediaCaptureAudio(false); }

    // The capture sink keeps no time, so a sound is over as soon as it has been decoded.
    static void playOut(SoundOutput& output) {
        (void)test::waitUntil([&] {
            output.poll();
            return !output.playing();
        });
    }
};

TEST_F(SoundOutputTest, PlaysTheSamplesOfAWaveFileForEachPlay) {
    const std::vector<int16_t> samples = ramp(4000);
    for (const int32_t plays : {1, 3}) {
        mediaCaptureAudio(true);
        SoundOutput output;
        ASSERT_EQ(output.play(test::wavFile(kRate, 1, samples), kNormalSoundRate, plays), Error::None);
        playOut(output);
        EXPECT_FALSE(output.playing());
        EXPECT_TRUE(output.started());
        EXPECT_EQ(output.failure(), Error::None);
        std::vector<int16_t> expected;
        for (int32_t play = 0; play < plays; ++play)
            expected.insert(expected.end(), samples.begin(), samples.end());
        EXPECT_EQ(mediaCapturedAudio(), expected)
            << plays << " plays, " << mediaCapturedAudio().size() << " samples";
    }
}

TEST_F(SoundOutputTest, ASoundReachesTheSinkWithoutWaitingForAPoll) {
    struct Case {
        int32_t rate;
        int32_t plays;
    };
    for (const Case test :
         {Case{kNormalSoundRate, 1}, Case{kNormalSoundRate, 2}, Case{kNormalSoundRate / 2, 1}}) {
        mediaCaptureAudio(true);
        SoundOutput output;
        ASSERT_EQ(output.play(test::wavFile(kRate, 1, ramp(4000)), test.rate, test.plays), Error::None);
        (void)test::waitUntil([] { return mediaCapturedBuffers() > 0; });
        EXPECT_GT(mediaCapturedBuffers(), 0) << test.rate << " " << test.plays;
        playOut(output);
        EXPECT_EQ(output.failure(), Error::None);
    }
}

TEST_F(SoundOutputTest, DecodesMsAdpcm) {
    SoundOutput output;
    ASSERT_EQ(output.play(test::msAdpcmFile(kRate, 1000, -1000)), Error::None);
    playOut(output);
    EXPECT_EQ(output.failure(), Error::None);
    std::vector<int16_t> expected(test::kAdpcmSamplesPerBlock, 1000);
    expected[0] = -1000;
    EXPECT_EQ(mediaCapturedAudio(), expected);
}

TEST_F(SoundOutputTest, ASoundOfMoreChannelsThanArePlacedPlaysMixedEvenlyIntoStereo) {
    constexpr uint16_t kChannels = 20;
    constexpr size_t kFrames = 400;
    // Each frame's channels lie 400 either side of its ramp value, so that their even mix is that value; the
    // converter's fixed-point mixing may miss it by a little.
    constexpr int kMixSlack = 20;
    std::vector<int16_t> samples;
    const std::vector<int16_t> values = ramp(kFrames);
    for (const int16_t value : values) {
        for (uint16_t channel = 0; channel < kChannels; ++channel)
            samples.push_back(int16_t(value + (channel % 2 != 0 ? 400 : -400)));
    }
    SoundOutput output;
    ASSERT_EQ(output.play(test::wavFile(kRate, kChannels, samples)), Error::None);
    playOut(output);
    EXPECT_EQ(output.failure(), Error::None);
    const std::vector<int16_t> played = mediaCapturedAudio();
    ASSERT_EQ(played.size(), kFrames * 2);
    for (size_t frame = 0; frame < kFrames; ++frame) {
        EXPECT_NEAR(played[frame * 2], values[frame], kMixSlack) << frame;
        EXPECT_NEAR(played[frame * 2 + 1], values[frame], kMixSlack) << frame;
    }

    // The most channels that a wave file may have are mixed as well.
    constexpr uint16_t kMostChannels = 63;
    mediaCaptureAudio(true);
    SoundOutput most;
    ASSERT_EQ(most.play(test::wavFile(kRate, kMostChannels, std::vector<int16_t>(kFrames * kMostChannels))),
              Error::None);
    playOut(most);
    EXPECT_EQ(most.failure(), Error::None);
    EXPECT_EQ(mediaCapturedAudio(), std::vector<int16_t>(kFrames * 2));
}

// A sound without a sample has nothing to play: it is over at once, however often it was to play.
TEST_F(SoundOutputTest, ASoundWithoutSamplesIsOverAtOnce) {
    for (const int32_t plays : {1, 3, kPlayUntilStopped}) {
        mediaCaptureAudio(true);
        SoundOutput output;
        ASSERT_EQ(output.play(test::wavFile(kRate, 1, {}), kNormalSoundRate, plays), Error::None) << plays;
        playOut(output);
        EXPECT_FALSE(output.playing()) << plays;
        EXPECT_EQ(output.failure(), Error::None) << plays;
        EXPECT_TRUE(mediaCapturedAudio().empty()) << plays;
        EXPECT_NE(output.pause(true), Error::None);
        EXPECT_NE(output.seek(0), Error::None);
        EXPECT_FALSE(output.position());
    }
}

TEST_F(SoundOutputTest, RefusesWhatIsNoWaveFileItPlays) {
    SoundOutput output;
    EXPECT_EQ(output.play(Bytes{'R', 'I', 'F', 'F'}), Error::UnsupportedFormat);
    Bytes otherCodec = test::wavFile(kRate, 1, ramp(10));
    otherCodec[20] = 0x55;  // the format tag of a compressed kind it does not play
    EXPECT_EQ(output.play(otherCodec), Error::UnsupportedFormat);
    EXPECT_FALSE(output.playing());
}

TEST_F(SoundOutputTest, ARepeatingSoundPlaysUntilStoppedAndPausesAndSeeks) {
    SoundOutput output;
    ASSERT_EQ(output.play(test::wavFile(kRate, 1, ramp(800)), kNormalSoundRate, kPlayUntilStopped),
              Error::None);
    (void)test::waitUntil([&] {
        output.poll();
        return mediaCapturedAudio().size() >= 800 * 5;
    });
    EXPECT_TRUE(output.playing());
    EXPECT_GE(mediaCapturedAudio().size(), 800u * 5);
    EXPECT_EQ(output.pause(true), Error::None);
    EXPECT_TRUE(output.paused());
    // A paused sound tells the place it was moved to, and stays paused there.
    EXPECT_EQ(output.seek(400), Error::None);
    EXPECT_EQ(output.position().valueOr(-1), 400);
    EXPECT_TRUE(output.paused());
    // A place beyond the sound's 1600 bytes, or before them, is refused and leaves it where it is.
    EXPECT_EQ(output.seek(1601), Error::LibraryNotFound);
    EXPECT_EQ(output.seek(-1), Error::LibraryNotFound);
    EXPECT_EQ(output.position().valueOr(-1), 400);
    output.stop();
    EXPECT_FALSE(output.playing());
    EXPECT_EQ(output.pause(false), Error::LibraryNotFound);
    EXPECT_FALSE(output.position());
}

}  // namespace
}  // namespace loom
