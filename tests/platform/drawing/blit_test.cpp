/*
 * Checks drawing on bitmaps pixel by pixel, mostly against results worked out independently or
 * written as small character art. Raster operations and pen mixes are compared with truth tables
 * applied one bit at a time. Further tests cover conversion to and from monochrome, stretching,
 * scrolling, clipping and mapping of a device context, alpha blending, DIB rows and the image
 * codec. A Bitmap shares its pixels with the context that draws on it, so the tests draw through
 * the context and then read the bitmap.
 */
#include "platform/drawing/blit.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/drawing/art.h"
#include "platform/drawing/dc_target.h"
#include "platform/drawing/dib_pixels.h"
#include "platform/drawing/image_codec.h"
#include "platform/drawing/shapes.h"
#include "support/pixel_art.h"

namespace loom {
namespace {

constexpr Color kRed = Color::hex(0xFF0000);
constexpr Color kBlue = Color::hex(0x0000FF);

// The fixed seed gives the same pixels on each run. The alpha bits are set because bitByBit gives
// opaque results, and whole pixels are compared.
Bitmap noise(Size size, unsigned seed) {
    std::mt19937 random(seed);
    Bitmap bitmap(size);
    for (Pixel& pixel : bitmap.pixels()) pixel = random() | kPixelAlphaBits;
    return bitmap;
}

// The three input bits form an index from 0 to 7, with brush as 4, source as 2 and destination as
// 1, and that bit of the table is the result. Table 0xCC has bits 2, 3, 6 and 7 set, just the
// indexes with a source bit, so it copies the source. The inputs' alpha is ignored.
Pixel bitByBit(unsigned table, Pixel brush, Pixel source, Pixel dest) {
    Pixel result = kPixelAlphaBits;
    for (int bit = 0; bit < 24; ++bit)
        result |= (table >> ((brush >> bit & 1) * 4 + (source >> bit & 1) * 2 + (dest >> bit & 1)) & 1)
                  << bit;
    return result;
}

/// Blits `source` over a copy of `before` by each of the 256 operations, with a patterned brush in the
/// given colours, and compares every pixel with the truth table applied bit by bit.
void expectEveryOperation(const Bitmap& source, const Bitmap& before, Color fore, Color back) {
    const Pattern pattern{0x00, 0xFF, 0x5A, 0x13, 0x80, 0x01, 0xC7, 0x3C};
    // A monochrome destination holds only black and white, so the brush colours have to be reduced
    // the same way before the comparison.
    const auto mapped = [&](Color color) { return before.isMono() ? monoPixelOf(color) : pixelOf(color); };
    for (unsigned table = 0; table < 256; ++table) {
        // The destination is an input of the operation too, so each one starts from a fresh clone;
        // `before` must stay unchanged for the comparison.
        const Bitmap after = before.clone();
        const OwnedDc dc(after);
        setBrush(dc, Brush::patterned(pattern));
        setBrushOrigin(dc, {3, 2});
        setTextColor(dc, fore);
        setBackgroundColor(dc, back);
        drawBitmap(dc, {}, source, RasterOp(table));
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                // The brush origin (3, 2) shifts the pattern: column x - 3 and row y - 2, modulo
                // 8, are written as x + 5 and y + 6 to stay positive. Pixel (3, 2) therefore gets
                // the pattern's first bit. A set bit takes the background colour, a clear one the
                // text colour.
                const Pixel brush = mapped(pattern[(y + 6) % 8] & 0x80 >> (x + 5) % 8 ? back : fore);
                ASSERT_EQ(after.row(y)[x], bitByBit(table, brush, source.row(y)[x], before.row(y)[x]))
                    << "operation " << table << " at " << x << ", " << y;
            }
        }
    }
}

TEST(Blit, AllTernaryOperationsAgreeWithTheirTruthTables) {
    expectEveryOperation(noise({21, 9}, 1), noise({21, 9}, 2), Color::hex(0x12C4F0), Color::hex(0xA73B0D));

    const auto monoNoise = [](unsigned seed) {
        std::mt19937 random(seed);
        const Bitmap bitmap({19, 5}, BitmapKind::Mono);
        for (Pixel& pixel : bitmap.pixels()) pixel = random() % 2 ? kWhitePixel : kBlackPixel;
        return bitmap;
    };
    expectEveryOperation(monoNoise(3), monoNoise(4), kBlack, kWhite);
}

TEST(Blit, AllMixesAgreeWithTheirTruthTables) {
    // With the pen in the place of the source, a mix's table is the lower half of a ternary one.
    for (unsigned table = 0; table < 16; ++table) {
        // A brush of 0 keeps the index within 0 to 3, so 16 tables cover all cases. Table 6 has
        // bits 1 and 2 set, which is exclusive or: 0x0FF0AA with 0x33CC55 gives 0x3C3CFF.
        const Bitmap bitmap({2, 1});
        bitmap.fill(Color::hex(0x33CC55));
        const OwnedDc dc(bitmap);
        setPen(dc, {Color::hex(0x0FF0AA)});
        setMix(dc, Mix(table));
        drawLine(dc, {0, 0}, {1, 0});
        EXPECT_EQ(bitmap.row(0)[0], bitByBit(table, 0, 0x0FF0AA, 0x33CC55)) << table;
    }
}

TEST(Blit, ConvertsBetweenMonochromeAndColour) {
    const OwnedDc color(Bitmap({2, 1}));
    setTextColor(color, kRed);
    setBackgroundColor(color, kBlue);
    // Going to colour, black source pixels take the text colour and white ones the background
    // colour.
    drawBitmap(color, {}, bitmapOfArt({"#."}, BitmapKind::Mono));
    EXPECT_EQ(getPixel(color, {0, 0}), kRed);
    EXPECT_EQ(getPixel(color, {1, 0}), kBlue);

    const Bitmap mono({2, 1}, BitmapKind::Mono);
    // Going to monochrome, pixels of the source's background colour, still blue here, turn white
    // and the others black.
    blit(OwnedDc(mono), mono.bounds(), color, {});
    EXPECT_EQ(artOfBitmap(mono), PixelArt{"#."});
}

TEST(Blit, StretchesByModeAndMirrors) {
    // The result has the size of the normalized rectangle, because a mirrored target such as {6,
    // 0, 0, 1} has its right edge before its left.
    const auto stretched = [](StretchMode mode, const Rect& to, const Rect& from = {0, 0, 6, 1}) {
        const Bitmap result = whiteBitmap(to.normalized().size());
        const OwnedDc dc(result);
        setStretchMode(dc, mode);
        stretchBlit(dc, to, bitmapOfArt({"#..###"}), from);
        return artOfBitmap(result)[0];
    };
    // Halving joins the pairs "#.", ".#" and "##". KeepBlack gives black if either pixel is black,
    // KeepWhite gives white if either is white, Sample takes the second of each pair, and Smooth
    // leaves mixed pairs neither black nor white.
    EXPECT_EQ(stretched(StretchMode::KeepBlack, {0, 0, 3, 1}), "###");
    EXPECT_EQ(stretched(StretchMode::KeepWhite, {0, 0, 3, 1}), "..#");
    EXPECT_EQ(stretched(StretchMode::Sample, {0, 0, 3, 1}), ".##");
    EXPECT_EQ(stretched(StretchMode::Smooth, {0, 0, 3, 1}), "??#");
    EXPECT_EQ(stretched(StretchMode::Sample, {0, 0, 12, 1}), "##....######");
    EXPECT_EQ(stretched(StretchMode::Sample, {6, 0, 0, 1}), "###..#");
    // Source columns 4 to 7 are asked for, but the art ends after column 5. The part of the target
    // with no source stays white.
    EXPECT_EQ(stretched(StretchMode::Sample, {0, 0, 8, 1}, {4, 0, 8, 1}), "####....");
}

TEST(Blit, ScrollsOverItselfAndReportsWhatIsLeftBare) {
    const Bitmap bitmap = bitmapOfArt({"#...", ".#..", "..#."});
    // Source and target overlap by two rows, so a plain copy from the top down would spread the
    // first row over all of them. The bare top row keeps its old pixels and is only reported.
    const Region bare = scrollPixels(OwnedDc(bitmap), bitmap.bounds(), {0, 1});
    EXPECT_EQ(artOfBitmap(bitmap), (PixelArt{"#...", "#...", ".#.."}));
    EXPECT_EQ(bare, Region(Rect{0, 0, 4, 1}));
}

TEST(Dc, HonoursOriginVisiblePartAndClipAndReportsWhatItTouched) {
    const Bitmap image = whiteBitmap({6, 3});
    Rect touched;
    const OwnedDc dc(
        dcCreate({image, {1, 1}, Region(Rect{1, 0, 5, 3}), [&](const Rect& rect) { touched = rect; }}));
    // Logical (100, 100) now falls on image pixel (1, 1). The fill thus lands on row 1, cut to
    // columns 1 to 4 by the visible region, and the excluded rectangle leaves column 2 white.
    dcSetWindowOrg(dc, {100, 100});
    {
        const DcSaver saved(dc);
        excludeClipRect(dc, {101, 100, 102, 101});
        fillRect(dc, {0, 100, 200, 101}, kBlack);
        EXPECT_FALSE(isRectVisible(dc, {101, 100, 102, 101}));
    }
    EXPECT_EQ(artOfBitmap(image), (PixelArt{"......", ".#.##.", "......"}));
    // The touched rectangle is in image coordinates and spans the excluded hole. The clip bounds
    // further down are logical: the visible part {1, 0, 5, 3} moved by 99. The saver has dropped
    // the exclusion by then.
    EXPECT_EQ(touched, (Rect{1, 1, 5, 2}));
    EXPECT_FALSE(clipRegion(dc));
    EXPECT_EQ(clipBounds(dc), (Rect{100, 99, 104, 102}));
}

TEST(Dc, ScalesAndLooksUpPaletteIndexes) {
    const Bitmap image = whiteBitmap({8, 8});
    const OwnedDc dc(image);
    // One logical unit becomes 2 pixels across and 3 down, after which the origin adds 1 across.
    // Columns 1 to 2 become 3 to 5, and rows 1 to 2 become 3 to 6.
    setMapping(dc, {.viewportOrigin = {1, 0}, .viewportExtent = {2, 3}});
    setPalette(dc, Palette({PaletteEntry::of(kRed), PaletteEntry::of(kBlue)}));
    fillRect(dc, {1, 1, 2, 2}, Color::paletteIndex(1));
    EXPECT_EQ(inkBounds(image), (Rect{3, 3, 5, 6}));
    EXPECT_EQ(image.colorAt({3, 3}), kBlue);
}

TEST(Blend, MixesByAlphaAndGivesMasks) {
    const Bitmap art({3, 1}, BitmapKind::Alpha);
    // Colour is already multiplied by alpha: red 0x80 at alpha 0x80. White adds 0x7F to each
    // channel, which gives 0xFF7F7F. The pixel before it is left as created and lets the white
    // show through.
    art.row(0)[1] = 0x80800000;
    art.row(0)[2] = pixelOf(kRed);
    const OwnedDc dc(whiteBitmap({3, 1}));
    drawBlended(dc, {}, art);
    EXPECT_EQ(getPixel(dc, {0, 0}), kWhite);
    EXPECT_EQ(getPixel(dc, {1, 0}), Color::hex(0xFF7F7F));
    EXPECT_EQ(getPixel(dc, {2, 0}), kRed);
    // The mask is black wherever the art covers anything, half covered pixels included.
    EXPECT_EQ(artOfBitmap(transparencyMask(art)), PixelArt{".##"});
    EXPECT_FALSE(artBitmap("no/such_art"));
}

TEST(DibPixels, RowsOfEveryDepthComeBackAndShortOnesAreRefused) {
    // Nine pixels do not fill whole bytes at 1 or 4 bits each, and the cut below starts at column
    // 1, inside a byte at those depths.
    const Bitmap bitmap = bitmapOfArt({"#..#.#.##", ".##.....#"});
    const std::array colors{kWhite, kBlack};
    for (const int bitCount : {1, 4, 8, 24, 32}) {
        const Bytes rows = dibRowsFromBitmap(bitmap, bitCount, colors);
        DibPixels dib{.size = bitmap.size(), .bitCount = bitCount, .colors = colors, .rows = rows};
        EXPECT_EQ(artOfBitmap(bitmapFromDibPixels(dib, {1, 0, 9, 2})), (PixelArt{"..#.#.##", "##.....#"}))
            << bitCount;
        // Rows that are a single byte too short must be refused as a whole, not read in part.
        dib.rows = dib.rows.first(rows.size() - 1);
        EXPECT_FALSE(bitmapFromDibPixels(dib, bitmap.bounds()));
    }
    // Pixels of 16 bits are stored low byte first, as 0x7C00 and 0x001F, with five bits to a
    // channel. A full five bits must widen to 255, or the colours would not equal pure red and
    // blue.
    const Bytes redAndBlue{0x00, 0x7C, 0x1F, 0x00};
    const Bitmap highColor =
        bitmapFromDibPixels({.size = {2, 1}, .bitCount = 16, .rows = redAndBlue}, {0, 0, 2, 1});
    EXPECT_EQ(highColor.colorAt({0, 0}), kRed);
    EXPECT_EQ(highColor.colorAt({1, 0}), kBlue);
}

TEST(ImageCodec, PngKeepsEveryPixel) {
    const Bitmap bitmap = noise({13, 7}, 3);
    // Bytes that are no image decode to an empty bitmap, which tests as false.
    EXPECT_TRUE(std::ranges::equal(decodeImage(encodeImage(bitmap)).pixels(), bitmap.pixels()));
    EXPECT_FALSE(decodeImage(asBytes("not an image")));
}

}  // namespace
}  // namespace loom
