#include "platform/media/wave_file.h"

#include <gtest/gtest.h>

#include "support/sound_writer.h"

namespace loom {
namespace {

Bytes withDataSize(Bytes wave, uint32_t size) {
    constexpr size_t kPcmDataSizeAt = 40;
    writeAt(wave, kPcmDataSizeAt).u32(size);
    return wave;
}

// A writer that streams may leave the data's size unknown, and its samples are then what follows; any other
// size beyond the file's end, like a format that no recording has, is damage.
TEST(WaveFile, TellsDamageFromWhatIsNoWaveFile) {
    const Bytes wave = test::wavFile(8000, 1, {1, 2, 3});
    const Result<WaveFile> streamed = waveFileRead(withDataSize(wave, 0xFFFFFFFF));
    ASSERT_TRUE(streamed);
    EXPECT_EQ(streamed->data.size(), 6u);
    ASSERT_TRUE(waveFileRead(test::msAdpcmFile(8000, 1, 2)));

    const Bytes noData = Bytes(wave.begin(), wave.begin() + 36);
    for (const auto& [bytes, error] : {std::pair{asBytes("RIFX....WAVE"), Error::UnsupportedFormat},
                                       std::pair{ByteView(noData), Error::BadData}}) {
        EXPECT_EQ(waveFileRead(bytes).error(), error);
    }
    EXPECT_EQ(waveFileRead(withDataSize(wave, 7)).error(), Error::BadData);
    EXPECT_EQ(waveFileRead(test::wavFile(8000, 300, {1})).error(), Error::BadData);
    // More channels than the media library can mix are as good as none.
    EXPECT_TRUE(waveFileRead(test::wavFile(8000, 63, std::vector<int16_t>(63))));
    EXPECT_EQ(waveFileRead(test::wavFile(8000, 64, std::vector<int16_t>(64))).error(), Error::BadData);
}

}  // namespace
}  // namespace loom
