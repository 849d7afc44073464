/*
 * Checks the run-length coder for DIB rows against exact streams, by round trips over an earlier
 * image, and on damaged input. The encoder takes rows and optionally the image already shown, and
 * then codes the difference; decoding writes over that shown image. The later tests cover the
 * bounds of a stream and the choice between coded and plain bits.
 */
#include "graphics/dib/run_length.h"

#include <gtest/gtest.h>

#include <random>

namespace loom {
namespace {

DibHeader headerOf(int width, int height, uint16_t bitCount) {
    return {.width = width, .height = height, .bitCount = bitCount};
}

TEST(RunLength, ChoosesItsCodes) {
    // The eighth byte is row padding and is not coded. The lone 7 and 8 become runs of one, since
    // an absolute run needs at least three pixels, as in the next case.
    EXPECT_EQ(dibEncodeRle(headerOf(7, 1, 8), Bytes{5, 5, 5, 7, 8, 9, 9, 0}),
              (Bytes{3, 5, 1, 7, 1, 8, 2, 9, 0, 1}));
    EXPECT_EQ(dibEncodeRle(headerOf(3, 2, 8), Bytes{1, 2, 3, 0, 4, 4, 4, 0}),
              (Bytes{0, 3, 1, 2, 3, 0, 0, 0, 3, 4, 0, 1}));
    EXPECT_EQ(dibEncodeRle(headerOf(600, 1, 8), Bytes(600, 6)), (Bytes{255, 6, 255, 6, 90, 6, 0, 1}));
    // A run of 4-bit pixels stops at 254, not 255, so the next one starts on a whole byte: 254 +
    // 46 = 300.
    EXPECT_EQ(dibEncodeRle(headerOf(300, 1, 4), Bytes(152, 0x12)), (Bytes{254, 0x12, 46, 0x12, 0, 1}));

    const Bytes before(400 * 3);
    Bytes after = before;
    EXPECT_EQ(dibEncodeRle(headerOf(400, 3, 8), after, before), (Bytes{0, 1}));
    after[2 * 400 + 300] = 9;
    // A skip reaches at most 255 across, so column 300 of row 2 takes two: 255 right and 2 down,
    // then 45 right. These 12 bytes exceed the bound of 10 below.
    EXPECT_EQ(dibEncodeRle(headerOf(400, 3, 8), after, before),
              (Bytes{0, 2, 255, 2, 0, 2, 45, 0, 1, 9, 0, 1}));
    EXPECT_TRUE(dibEncodeRleBounded(headerOf(400, 3, 8), after, before, 10).empty());
}

TEST(RunLength, ADifferenceDecodedOverTheEarlierImageGivesTheLaterOne) {
    std::mt19937 random(1);
    for (int round = 0; round < 300; ++round) {
        // Widths are even, so a row of 4-bit pixels fills whole bytes and `used` is exact.
        const DibHeader header = headerOf(2 + 2 * (random() % 300), 1 + random() % 5, round % 2 ? 4 : 8);
        const size_t used = header.width * header.bitCount / 8;
        const unsigned colors = round % 3 ? 2 : 256;
        const unsigned rarity = round % 5 ? round % 5 : 200;
        Bytes shown(dibRowsSize(header));
        Bytes wanted = shown;
        for (size_t i = 0; i < wanted.size(); ++i) {
            // Padding stays equal in both images, because the codes do not carry it and the
            // comparison below covers whole rows.
            if (i % dibRowSize(header.width, header.bitCount) < used && random() % rarity == 0)
                wanted[i] = random() % colors;
        }
        ASSERT_TRUE(dibDecodeRle(dibEncodeRle(header, wanted, round % 7 ? shown : Bytes()), shown, header));
        ASSERT_EQ(shown, wanted) << round;
    }
}

TEST(RunLength, StopsAtDamage) {
    // Each stream opens with a valid run of two 7s, which stays in the rows; nothing after it may
    // be written.
    const Bytes damaged[] = {
        {2, 7, 3, 8, 0, 1},              // a run past the row
        {2, 7, 0, 2, 0, 9, 1, 8, 0, 1},  // a skip past the image
        {2, 7, 0, 0, 0, 0, 1, 8, 0, 1},  // a row too many
        {2, 7, 0, 0, 0, 4, 8, 8},        // an absolute run past the stream
        {2, 7},                          // no end
    };
    for (const Bytes& stream : damaged) {
        Bytes rows(8);
        EXPECT_FALSE(dibDecodeRle(stream, rows, headerOf(4, 2, 8)));
        EXPECT_EQ(rows, (Bytes{7, 7, 0, 0, 0, 0, 0, 0}));
    }
}

TEST(RunLength, BoundsCountFromTheTop) {
    DibHeader header = headerOf(20, 10, 8);
    header.compression = DibCompression::Rle8;
    // Stream rows count from the bottom: one row up in a height of 10 is y = 8 from the top, and
    // the run covers x 3 to 5.
    EXPECT_EQ(dibRleBounds(header, Bytes{0, 2, 3, 1, 2, 7, 0, 1}), (Rect{3, 8, 5, 9}));
    EXPECT_EQ(dibRleBounds(header, Bytes{0, 1}), Rect{});
    EXPECT_FALSE(dibRleBounds(headerOf(20, 10, 24), {}));
}

TEST(RunLength, CompressesOnlyWhereItPays) {
    Dib mask{{headerOf(256, 4, 1), {kBlack, kWhite}}, Bytes(128, 0xFF)};
    mask.bits[40] = 0x18;
    const Dib coded = dibCompressMask(mask);
    EXPECT_EQ(coded.header.compression, DibCompression::MaskRle8);
    const Bytes packed = dibPack(coded);
    // 48 is the 40-byte header and two palette entries of 4 bytes.
    EXPECT_EQ(packed.size(), 48 + coded.header.imageSize);
    EXPECT_EQ(dibDecompress(*dibUnpack(packed))->bits, mask.bits);

    // Four different pixels would take more bytes coded than plain, so they stay as they are.
    const Dib noise{{headerOf(4, 1, 8)}, {1, 2, 3, 4}};
    EXPECT_EQ(dibCompressRle(noise).bits, noise.bits);
    EXPECT_EQ(dibCompressRle(noise).header.compression, DibCompression::None);
    // 0xA0 begins with bits 1, 0, 1; the fourth byte is padding and comes out as 0xFF though its
    // bit is clear.
    EXPECT_EQ(dibExpandMono(headerOf(3, 1, 1), Bytes{0xA0, 0, 0, 0}), (Bytes{0xFF, 0, 0xFF, 0xFF}));
}

}  // namespace
}  // namespace loom
