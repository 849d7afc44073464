/*
 * Checks convertYuv420 in two ways: against colours worked out here in floating point, and against
 * its own results. randomFrame fills a Frame with repeatable bytes, planes or partFrom hands the
 * converter pointers into it, and exactPixel with channelDistance judges the pixels that come
 * back. Comparisons with exact colours allow a small error per channel. The last two tests demand
 * equal bits instead, since where a part starts, which path runs and how it stores must not change
 * a colour.
 */
#include "movies/yuv_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace movies {
namespace {

constexpr YuvMatrix kStandard{};  // limited range, 601 weights
constexpr YuvMatrix kHighDefinition{.redWeight = 0.2126, .blueWeight = 0.0722};
constexpr YuvMatrix kFullRange{.fullRange = true};
constexpr YuvMatrix kUltraHighDefinition{.redWeight = 0.2627, .blueWeight = 0.0593};
/// Six bits of fraction leave a colour at most this far from the exact one.
constexpr int kTolerance = 2;

struct Frame {
    int32_t width;
    int32_t height;
    std::vector<uint8_t> luma, u, v;

    int32_t chromaWidth() const { return (width + 1) / 2; }

    // The pointers lead into this frame's vectors, so the frame must outlive the result and the
    // vectors must not be resized meanwhile.
    YuvPlanes planes() const {
        return {.luma = luma.data(),
                .blue = u.data(),
                .red = v.data(),
                .lumaStride = width,
                .chromaStride = chromaWidth(),
                .width = width,
                .height = height};
    }

    /// The planes of the part from that column and row to the frame's end.
    YuvPlanes partFrom(int32_t left, int32_t top) const {
        YuvPlanes part = planes();
        part.luma += top * part.lumaStride + left;
        // Chroma is shared by blocks of two by two, so the halves are rounded down before the
        // stride is applied. From column 3 and row 5 the part starts at chroma column 1 of chroma
        // row 2, which also serves column 2 and row 4. The odd flags tell the converter that it
        // begins in the middle of a block; without them it would pair columns 3 and 4.
        part.blue += top / 2 * part.chromaStride + left / 2;
        part.red += top / 2 * part.chromaStride + left / 2;
        part.width = width - left;
        part.height = height - top;
        part.oddColumn = left % 2 != 0;
        part.oddRow = top % 2 != 0;
        return part;
    }
};

Frame randomFrame(int32_t width, int32_t height) {
    // The seed depends on the size alone, so a failure repeats, and each matrix tried on one size
    // gets the same frame.
    std::mt19937 random(uint32_t(width * 7919 + height));
    std::uniform_int_distribution<int> byte(0, 255);
    Frame frame{width, height, {}, {}, {}};
    const auto fill = [&](std::vector<uint8_t>& plane, size_t count) {
        plane.resize(count);
        for (uint8_t& value : plane) value = uint8_t(byte(random));
    };
    fill(frame.luma, size_t(width) * size_t(height));
    // Both chroma sizes round up: a 15 x 3 frame has 8 x 2 values in each chroma plane.
    const size_t chroma = size_t(frame.chromaWidth()) * size_t((height + 1) / 2);
    fill(frame.u, chroma);
    fill(frame.v, chroma);
    return frame;
}

/// The colour worked out exactly, as 0xFFRRGGBB.
uint32_t exactPixel(int y, int u, int v, const YuvMatrix& matrix) {
    const double kr = matrix.redWeight;
    const double kb = matrix.blueWeight;
    const double kg = 1 - kr - kb;
    // Limited luma 16 to 235 is stretched to 0 to 255. Values below 16 go negative and are not cut
    // yet, as the chroma is still to be added.
    const double luma = matrix.fullRange ? y : (y - 16) * 255.0 / 219;
    const double chromaScale = matrix.fullRange ? 1.0 : 255.0 / 224;
    const double cb = (u - 128) * chromaScale;
    const double cr = (v - 128) * chromaScale;
    const auto byte = [](double value) { return uint32_t(std::clamp(std::lround(value), 0L, 255L)); };
    const uint32_t red = byte(luma + 2 * (1 - kr) * cr);
    // Luma is the weighted sum of red, green and blue, so green is what remains once the weighted
    // parts of the other two are taken out, divided by its own weight.
    const uint32_t green = byte(luma - 2 * (1 - kb) * kb / kg * cb - 2 * (1 - kr) * kr / kg * cr);
    const uint32_t blue = byte(luma + 2 * (1 - kb) * cb);
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

int channelDistance(uint32_t a, uint32_t b) {
    int most = 0;
    // The loop takes in the top byte too, so a pixel that is not opaque counts as far off.
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return most;
}

TEST(YuvPixels, KnownColoursComeOutOpaqueUnderEachMatrix) {
    struct Case {
        YuvMatrix matrix;
        uint8_t y, u, v;
        uint32_t expected;
    };
    // The last sample has a luma of (5 - 16) * 255 / 219, about -12.8, and a blue share of about
    // 256.2, which makes 243, or 0xF3. A converter that cut the luma to 0 first would give 255 and
    // fail.
    const Case cases[] = {
        {kStandard, 16, 128, 128, 0xFF000000},
        {kStandard, 235, 128, 128, 0xFFFFFFFF},
        {kStandard, 81, 90, 240, 0xFFFF0000},
        {kStandard, 145, 54, 34, 0xFF00FF00},
        {kStandard, 41, 240, 110, 0xFF0000FF},
        {kHighDefinition, 63, 102, 240, 0xFFFF0000},
        {kFullRange, 0, 128, 128, 0xFF000000},
        {kFullRange, 255, 128, 128, 0xFFFFFFFF},
        {kStandard, 0, 128, 128, 0xFF000000},
        {kStandard, 5, 255, 61, 0xFF0000F3},  // darker than black still takes away
    };
    for (const Case& sample : cases) {
        // A row long enough for every way through the converter, all of one colour.
        Frame frame{80, 2, std::vector<uint8_t>(160, sample.y), std::vector<uint8_t>(40, sample.u),
                    std::vector<uint8_t>(40, sample.v)};
        std::vector<uint32_t> pixels(160);
        convertYuv420(frame.planes(), sample.matrix, pixels.data(), frame.width);
        // The extra step is for samples whose bytes are themselves rounded: 81, 90, 240 works out
        // to a red of 254, not the 255 expected.
        for (size_t i = 0; i < pixels.size(); ++i)
            ASSERT_LE(channelDistance(pixels[i], sample.expected), kTolerance + 1)
                << std::hex << pixels[i] << " for " << int(sample.y) << "," << int(sample.u) << ","
                << int(sample.v) << " at " << std::dec << i;
    }
}

TEST(YuvPixels, EveryPixelOfAnyWidthTakesItsOwnLumaAndItsBlocksChroma) {
    // Widths that end in each of the converter's steps, and odd sizes whose chroma rounds up.
    for (const auto& [width, height] :
         {std::pair{1, 1}, {15, 3}, {16, 2}, {17, 5}, {33, 4}, {50, 3}, {96, 2}, {1283, 3}}) {
        for (const YuvMatrix& matrix : {kStandard, kHighDefinition, kFullRange}) {
            const Frame frame = randomFrame(width, height);
            std::vector<uint32_t> pixels(size_t(width) * size_t(height));
            convertYuv420(frame.planes(), matrix, pixels.data(), width);
            for (int32_t row = 0; row < height; ++row) {
                for (int32_t x = 0; x < width; ++x) {
                    // Chroma is taken from the block as it is, with no blending between
                    // neighbours. In the 17 x 5 frame the last pixel, column 16 of row 4, uses
                    // index 2 * 9 + 8 = 26, the last of its 27 values.
                    const size_t chroma = size_t(row / 2) * size_t(frame.chromaWidth()) + size_t(x / 2);
                    const uint32_t exact = exactPixel(frame.luma[size_t(row) * size_t(width) + size_t(x)],
                                                      frame.u[chroma], frame.v[chroma], matrix);
                    const uint32_t got = pixels[size_t(row) * size_t(width) + size_t(x)];
                    ASSERT_LE(channelDistance(got, exact), kTolerance)
                        << std::hex << got << " against " << exact << std::dec << " at " << x << "," << row
                        << " of " << width << " x " << height;
                }
            }
        }
    }
}

TEST(YuvPixels, APartFromAnyColumnAndRowIsThatPartOfTheWholeFrame) {
    const Frame frame = randomFrame(101, 40);
    std::vector<uint32_t> whole(size_t(frame.width) * size_t(frame.height));
    convertYuv420(frame.planes(), kStandard, whole.data(), frame.width);
    for (const auto& [left, top] : {std::pair{0, 0}, {1, 0}, {0, 1}, {3, 5}, {34, 7}, {100, 39}}) {
        const YuvPlanes planes = frame.partFrom(left, top);
        // Written into the whole frame's place, with a margin that must stay untouched.
        std::vector<uint32_t> part(whole.size(), 0);
        convertYuv420(planes, kStandard, part.data() + top * frame.width + left, frame.width);
        for (int32_t y = 0; y < frame.height; ++y) {
            for (int32_t x = 0; x < frame.width; ++x) {
                const size_t at = size_t(y) * size_t(frame.width) + size_t(x);
                // No colour can pass for the margin's 0, because converted pixels are opaque.
                const uint32_t expected = x >= left && y >= top ? whole[at] : 0;
                ASSERT_EQ(part[at], expected) << x << "," << y << " from " << left << "," << top;
            }
        }
    }
}

TEST(YuvPixels, EveryPathAndStoreGivesEachPixelThePlainPathsColourAndWritesNothingElse) {
    // Parts from even and odd columns and rows, of widths on either side of the vector steps' sizes, written
    // from every pixel of a cache line, so that rows start and end anywhere in one.
    const Frame frame = randomFrame(140, 9);
    const YuvMatrix matrices[] = {kStandard,
                                  kHighDefinition,
                                  kUltraHighDefinition,
                                  kFullRange,
                                  {.redWeight = 0.2126, .blueWeight = 0.0722, .fullRange = true},
                                  {.redWeight = 0.2627, .blueWeight = 0.0593, .fullRange = true}};
    constexpr std::pair<YuvPath, YuvStores> kWays[] = {{YuvPath::Sse2, YuvStores::Cached},
                                                       {YuvPath::Avx2, YuvStores::Cached},
                                                       {YuvPath::Avx2, YuvStores::Streamed}};
    constexpr int32_t kLinePixels = 16;
    constexpr uint32_t kUntouched = 0x12345678;
    for (const YuvMatrix& matrix : matrices) {
        for (const auto& [left, top] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 3}, {3, 2}}) {
            for (const int32_t width : {1, 2, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 97, 136}) {
                YuvPlanes planes = frame.partFrom(left, top);
                // The widest part still fits: from column 3 there are 137 pixels left, and the
                // largest width is 136.
                planes.width = width;
                const size_t count = size_t(width) * size_t(planes.height);
                std::vector<uint32_t> plain(count);
                convertYuv420(planes, matrix, plain.data(), width, YuvStores::Cached, YuvPath::Plain);
                std::vector<uint32_t> written(count + 3 * kLinePixels);
                // The start moves up to a 64-byte boundary: at address 0x1010 the quotient is
                // 1028, the remainder 4 and the step 12 pixels, which gives 0x1040. An address
                // already on a boundary moves on by a whole line, so at least one guard pixel lies
                // in front. The step of at most 16 and the shift of at most 15 leave 17 or more
                // behind.
                uint32_t* const line =
                    written.data() + (kLinePixels - reinterpret_cast<uintptr_t>(written.data()) /
                                                        sizeof(uint32_t) % kLinePixels);
                for (const auto& [path, stores] : kWays) {
                    for (int32_t shift = 0; shift < kLinePixels; ++shift) {
                        // Filled anew each time, or a pixel that this run misses could still hold
                        // the right colour from an earlier one.
                        std::ranges::fill(written, kUntouched);
                        convertYuv420(planes, matrix, line + shift, width, stores, path);
                        std::vector<uint32_t> expected(written.size(), kUntouched);
                        // Rows are packed in both buffers, so the plain pixels go in as one piece,
                        // and the comparison covers the guards on both sides as well.
                        std::ranges::copy(plain, expected.begin() + (line + shift - written.data()));
                        ASSERT_EQ(written, expected)
                            << "path " << int(path) << ", stores " << int(stores) << ", " << width << " from "
                            << left << "," << top << " at " << shift << ", weights " << matrix.redWeight
                            << "/" << matrix.blueWeight << (matrix.fullRange ? " full" : " limited");
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace movies
