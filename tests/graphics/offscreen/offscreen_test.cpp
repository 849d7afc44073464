/*
 * Checks, on small bitmaps with known colours, that a rendered picture piece blends with its
 * background as its draw mode asks, that a picture becomes a whole bitmap or none, and that a
 * memory device context copies to the right place. The cache tests share one process-wide cache,
 * which their fixture sets up and tears down around each test. An injected clock gives the entries
 * their ages, so eviction order does not depend on real time.
 */
#include <gtest/gtest.h>

#include "graphics/dib/dib_bitmaps.h"
#include "graphics/dib/dib_masks.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/offscreen/memory_dc.h"
#include "graphics/picture/pig_draw.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/shapes.h"
#include "platform/system/clock.h"
#include "support/pixel_art.h"
#include "support/sample_picture.h"

namespace loom {
namespace {

constexpr Color kBehind = Color::hex(0x336699);
constexpr Color kFill = Color::hex(0xFF0000);

// The two-pixel art is stretched over x 1 to 4, so ink covers 1 and 2 and paper 3 and 4. The clip
// callback starts at 2, which must leave pixel 1 untouched. For black 24-bit ink the expected
// colours fit combining its complement FFFFFF with the ground: XOR with 336699 gives CC9966 for
// Inverse, OR gives white for Erase.
TEST(Rendering, LaysInkAndPaperOverTheBackgroundByMode) {
    const struct {
        int bitCount;
        DrawMode mode;
        Color ink, paper;
    } cases[] = {
        {24, DrawMode::Opaque, kBlack, kWhite},       {24, DrawMode::Matted, kBlack, kBehind},
        {24, DrawMode::Transparent, kBlack, kBehind}, {24, DrawMode::Inverse, Color::hex(0xCC9966), kBehind},
        {24, DrawMode::Erase, kWhite, kBehind},       {1, DrawMode::Opaque, kFill, kWhite},
        {1, DrawMode::Matted, kFill, kBehind},        {1, DrawMode::Transparent, kFill, kBehind},
        {1, DrawMode::Erase, kWhite, kBehind},
    };
    const Bitmap art = bitmapOfArt({"#."});
    const Dib mask = *dibMakeInverseMask(*dibFromBitmap(art), kWhite);
    const DibView maskView = mask;
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.bitCount << " bits, mode " << int(each.mode));
        Dib image = *dibFromBitmap(art, each.bitCount);
        // Fixes the colour order by hand: 0x80 sets only the leftmost pixel to colour 1, black,
        // and leaves the second at colour 0, white.
        if (each.bitCount == 1) image = {{image.header, {kWhite, kBlack}}, {0x80, 0, 0, 0}};
        const auto rendering = pigBitmapRender(image, &maskView, {.mode = each.mode, .fillColor = kFill},
                                               art.bounds(), {1, 0, 5, 1});
        const Bitmap target({5, 1});
        target.fill(kBehind);
        pigBitmapBlitCached(OwnedDc(target), *rendering, [](const Rect&) { return Rect{2, 0, 5, 1}; });
        EXPECT_EQ(target.colorAt({1, 0}), kBehind);
        EXPECT_EQ(target.colorAt({2, 0}), each.ink);
        EXPECT_EQ(target.colorAt({3, 0}), each.paper);
    }
}

TEST(OffscreenDrawing, PictureBitmapsAreWholeOrNone) {
    PigWriter writer;
    ASSERT_FALSE(failed(writeRing(writer, 16, {5, 5, 21, 21})));
    const Bitmap ring = pigToBitmap(writer.finish(), FileIndex::None);
    ASSERT_EQ(ring.size(), (Size{16, 16}));
    EXPECT_EQ(ring.colorAt({0, 0}), kWhite);
    EXPECT_EQ(ring.colorAt({5, 5}), kSampleRed);
    // A picture that cannot be drawn whole gives no bitmap at all.
    PigWriter refused;
    refused.writeInline({ringDib(8), {}, {0, 0, 8, 8}, {0, 0, 8, 8}});
    EXPECT_FALSE(pigToBitmap(refused.finish(), FileIndex::None));

    const OwnedDc memory = memDCCreate({3, 2});
    setPen(memory, Pen{kSampleRed});
    // The end point of a line is not drawn, so only (1,1) turns red. Copied one pixel right and
    // down it lands on (2,2), while (3,2) shows the white a new memory context starts with.
    drawLine(memory, {1, 1}, {2, 1});
    const Bitmap target({5, 5});
    target.fill(kSampleBlue);
    memDCStretchTo(memory, OwnedDc(target), {0, 0, 3, 2}, {1, 1, 4, 3});
    EXPECT_EQ(target.colorAt({1, 1}), kWhite);
    EXPECT_EQ(target.colorAt({2, 2}), kSampleRed);
    EXPECT_EQ(target.colorAt({3, 2}), kWhite);
    EXPECT_EQ(target.colorAt({4, 2}), kSampleBlue);
}

class BitmapCacheTest : public testing::Test {
protected:
    static constexpr RecordId kFirst{1};
    static constexpr RecordId kSecond{2};
    static constexpr size_t kEntryBytes = 16;

    BitmapCacheTest() { cacheInit(3); }
    ~BitmapCacheTest() override { cacheTerm(); }

    bool add(RecordId picture, int ordinal) {
        // A new tick for each entry keeps their ages distinct; with equal ticks the oldest would
        // be undefined.
        clock.advance(1);
        return cacheAdd(picture, ordinal, {.image = Bitmap({2, 2})});
    }

    InjectedClock clock;
};

TEST_F(BitmapCacheTest, EvictsTheLeastRecentlyUsed) {
    // Adding ordinal 3 twice takes one slot, so three entries fill the cache. Selecting ordinal 1
    // renews it, and the next add therefore evicts ordinal 2.
    for (const int ordinal : {1, 2, 3, 3}) add(kFirst, ordinal);
    EXPECT_TRUE(cacheSelect(kFirst, 1));
    add(kSecond, 1);
    EXPECT_FALSE(cacheSelect(kFirst, 2));
    EXPECT_EQ(cacheTotalBytes(), 3 * kEntryBytes);
    // Whole entries go until the request is met: 17 bytes cost two entries, 32 bytes.
    EXPECT_EQ(cacheEvictOldest(kEntryBytes + 1), 2 * kEntryBytes);
    EXPECT_TRUE(cacheSelect(kSecond, 1));
    cacheInit(0);
    EXPECT_FALSE(add(kFirst, 1));
    EXPECT_EQ(cacheLeastRecentTick(), UINT32_MAX);
}

TEST_F(BitmapCacheTest, RemovingLeavesNothingStaleAndOtherPicturesAlone) {
    add(kFirst, kWholePicture);
    add(kSecond, 1);
    cacheRemove(kFirst);
    EXPECT_FALSE(cacheSelect(kSecond, kWholePicture));
    cacheRemove(kSecond);
    EXPECT_TRUE(cacheSelect(kSecond, kWholePicture));

    add(kFirst, 1);
    add(kFirst, 2);
    cacheRemoveKey(kFirst);
    EXPECT_EQ(cacheTotalBytes(), kEntryBytes);
}

}  // namespace
}  // namespace loom
