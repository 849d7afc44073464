/*
 * Exercises the iml image layer by copying pixels between ordinary device contexts and images held
 * by its own graphic contexts. Canvas owns one such context with a 4 by 4 image, and each test
 * draws on it with imlWinCopyBits and reads single pixels back through Canvas::at. The tests cover
 * image information, the stack of clips, disposed handles, nearest colours from a table, blending
 * and mapping onto a quadrilateral.
 */
#include "platform/drawing/image_library.h"

#include <gtest/gtest.h>

#include "platform/drawing/blit.h"

namespace loom {
namespace {

constexpr Color kRed = Color::hex(0xFF0000);
constexpr Color kWhite = Color::hex(0xFFFFFF);
constexpr Color kGrey = Color::hex(0x808080);

// Covers the whole of a Canvas image and of a memDCCreate bitmap, so copies between them are not
// scaled.
const Rect kWhole{0, 0, 4, 4};

/// A context of its own over a new image.
struct Canvas {
    // The context is of no use for drawing until the image is set on it, so the constructor does
    // that once both handles exist.
    explicit Canvas(int32_t depth = 32) : gc(imlGcNew()), image(imlImageNew(depth, 0, 4, 4, kImlImageKind)) {
        imlGcSetImage(gc, image);
    }
    ~Canvas() {
        imlImageDispose(image);
        imlGcDispose(gc);
    }

    /// The image's pixel, read back through a copy.
    Color at(Point point) const {
        // Reading by way of a copy gives a colour for an image of 8 bits too, where the stored
        // values stand for entries of a table.
        const OwnedDc seen = memDCCreate();
        imlWinCopyBits(imlSurfaceOfGc(gc), imlSurfaceOfDc(seen.get()), nullptr, kWhole, kWhole, nullptr, {},
                       {}, std::nullopt);
        return dcBitmap(seen.get()).colorAt(point);
    }

    // The context keeps the pixels after the local Bitmap is gone, and dcBitmap gives access to
    // them again.
    static OwnedDc memDCCreate() {
        Bitmap pixels(Size{4, 4});
        return OwnedDc(pixels);
    }

    ImlGc gc;
    ImlImage image;
};

OwnedDc filled(Color color) {
    OwnedDc dc = Canvas::memDCCreate();
    dcBitmap(dc.get()).fill(color);
    return dc;
}

TEST(ImageLayer, AContextTellsItsImageAndKeepsItsClipUntilPopped) {
    const Canvas canvas(8);
    const std::optional<ImlImageInfo> info = imlGcGetImageInfo(canvas.gc);
    ASSERT_TRUE(info);
    // Elements 0 and 1 are the width and height, and element 5 is the depth passed to Canvas.
    EXPECT_EQ((*info)[0], 4);
    EXPECT_EQ((*info)[1], 4);
    EXPECT_EQ((*info)[5], 8);
    EXPECT_EQ(imlGcGetImage(canvas.gc), canvas.image);

    // A red copy within a clip of the top-left quarter, then the whole again once the clip is popped.
    const OwnedDc red = filled(kRed);
    // The copy covers all 16 pixels, but the clip lets it reach just the top left four, so (3, 3)
    // keeps the white of a new image.
    ASSERT_TRUE(imlGcPush(canvas.gc));
    ASSERT_TRUE(imlGcClipAreaIntersect(canvas.gc, {0, 0, 2, 2}));
    ASSERT_TRUE(imlWinCopyBits(imlSurfaceOfDc(red.get()), imlSurfaceOfGc(canvas.gc), nullptr, kWhole, kWhole,
                               nullptr, {}, {}, std::nullopt));
    EXPECT_EQ(canvas.at({1, 1}), kRed);
    EXPECT_EQ(canvas.at({3, 3}), kWhite);
    ASSERT_TRUE(imlGcPop(canvas.gc));
    // One push allows one pop; with nothing left to restore, the second reports failure.
    EXPECT_FALSE(imlGcPop(canvas.gc));
    ASSERT_TRUE(imlWinCopyBits(imlSurfaceOfDc(red.get()), imlSurfaceOfGc(canvas.gc), nullptr, kWhole, kWhole,
                               nullptr, {}, {}, std::nullopt));
    EXPECT_EQ(canvas.at({3, 3}), kRed);

    // Gone handles name nothing; a DIB is never drawn on.
    ImlGc gone = imlGcNew();
    imlGcDispose(gone);
    EXPECT_FALSE(imlGcGetImageInfo(gone));
    EXPECT_FALSE(imlWinCopyBits(imlSurfaceOfDc(red.get()), {.kind = ImlSurfaceKind::Dib}, nullptr, kWhole,
                                kWhole, nullptr, {}, {}, std::nullopt));
}

/// What a drawing leaves on an image of 8 bits with a table of black and red: the nearest of the two.
TEST(ImageLayer, AnImageOfFewBitsTakesTheNearestColourOfItsTable) {
    const Canvas canvas(8);
    ImlCTable table = imlCTableNew(2);
    const std::span<uint8_t> block = imlMemHandleLock(table);
    ASSERT_EQ(block.size(), kImlCTableHeadSize + 2 * kImlCTableEntrySize);
    // Writes red, green and blue as 16 bit values into the second entry and leaves the first as
    // created. 0xFFFF and 0 read the same in either byte order.
    ByteWriter(block.subspan(kImlCTableHeadSize + kImlCTableEntrySize, 6)).u16(0xFFFF).u16(0).u16(0);
    imlMemHandleUnlock(table);
    // The inverse table is built from the colours, so they have to be written and the block
    // unlocked first.
    ImlITable inverse = imlITableNew(table, 0);
    ASSERT_TRUE(imlGcSetCTable(canvas.gc, table) && imlGcSetITable(canvas.gc, inverse));
    // Pink differs from red by 128 in green and in blue, and from black by a further 255 in red,
    // so red is the nearest.
    const OwnedDc pink = filled(Color::hex(0xFF8080));
    ASSERT_TRUE(imlWinCopyBits(imlSurfaceOfDc(pink.get()), imlSurfaceOfGc(canvas.gc), nullptr, kWhole, kWhole,
                               nullptr, {}, {}, std::nullopt));
    EXPECT_EQ(canvas.at({2, 2}), kRed);
    imlITableDispose(inverse);
    imlCTableDispose(table);
    // Refused, since an index of 8 bits can name no more than 256 entries.
    EXPECT_FALSE(imlCTableNew(257));
}

TEST(ImageLayer, ABlendLaysTheSourceOverByItsLevelAndAQuadrilateralMapsTheCorners) {
    const Canvas canvas;
    const OwnedDc black = filled(Color::hex(0x000000));
    // Level 128 is about half of the range, so black over white comes out near 127. The tolerance
    // of 2 below leaves room for rounding.
    const ImlInkRecord half{.ink = ImlInk::Blend, .level = 128};
    ASSERT_TRUE(imlWinCopyBits(imlSurfaceOfDc(black.get()), imlSurfaceOfGc(canvas.gc), nullptr, kWhole,
                               kWhole, nullptr, half, {}, std::nullopt));
    const Color blended = canvas.at({1, 1});
    EXPECT_NEAR(blended.red(), kGrey.red(), 2);

    // The source shrunk onto the top-left quarter.
    const Canvas other;
    const OwnedDc red = filled(kRed);
    // Corners run from the top left by way of the top right and bottom right to the bottom left.
    // They take the place of the target rectangle, which is passed empty.
    const ImlQuad quarter{Point{0, 0}, Point{2, 0}, Point{2, 2}, Point{0, 2}};
    ASSERT_TRUE(imlWinCopyBits(imlSurfaceOfDc(red.get()), imlSurfaceOfGc(other.gc), nullptr, kWhole, {},
                               &quarter, {}, {}, std::nullopt));
    EXPECT_EQ(other.at({0, 0}), kRed);
    EXPECT_EQ(other.at({3, 3}), kWhite);
}

}  // namespace
}  // namespace loom
