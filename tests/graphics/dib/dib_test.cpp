#include <gtest/gtest.h>

#include "graphics/dib/dib_bitmaps.h"
#include "graphics/dib/dib_cursor.h"
#include "graphics/dib/dib_masks.h"
#include "graphics/dib/run_length.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/image_codec.h"
#include "platform/windows/application.h"
#include "support/pixel_art.h"

namespace loom {
namespace {

const PixelArt kBadge{".....", ".###.", ".#.#.", "..##."};

TEST(Dib, SurvivesPackingAndCodingAtEveryDepth) {
    const PixelArt art{std::string(60, '#') + "...", "." + std::string(62, '#')};
    for (const int bitCount : {1, 4, 8, 24}) {
        const Dib dib = dibCompressRle(*dibFromBitmap(bitmapOfArt(art), bitCount));
        EXPECT_EQ(dib.header.isRunLengthCoded(), bitCount == 4 || bitCount == 8);
        const Bytes packed = dibPack(dib);
        EXPECT_EQ(artOfBitmap(dibToBitmap(*dibUnpack(packed))), art) << bitCount;
        EXPECT_FALSE(dibUnpack(ByteView(packed).first(kDibHeaderSize + dibPaletteSize(dib.header) - 1)));
    }
}

// A DIB deeper than 8 bits may carry a table of the colours it uses before its pixels: the pixels are read
// after it, and the file made of the DIB has them at its bits offset.
TEST(Dib, ADeepImageWithAColourTableIsReadAfterTheTable) {
    DibHeader header;
    header.width = 2;
    header.height = 1;
    header.bitCount = 24;
    header.colorsUsed = 2;
    const Bytes pixels{0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0, 0};  // red, blue, row padding
    ByteWriter out;
    writeDibHeader(out, header);
    out.u32(0x123456).u32(0x654321).bytes(pixels);
    const Bytes packed = out.take();

    const std::optional<DibView> dib = dibUnpack(packed);
    ASSERT_TRUE(dib);
    EXPECT_EQ(copyOf(dib->bits), pixels);
    EXPECT_EQ(dib->header.colorsUsed, 0u);
    EXPECT_EQ(dibToBitmap(*dib).colorAt({0, 0}), Color::rgb(255, 0, 0));
    const Bytes file = dibFileBytes(*dib);
    ByteReader in(file);
    in.seek(10);
    const uint32_t bitsOffset = in.u32();
    EXPECT_EQ(Bytes(file.begin() + bitsOffset, file.end()), pixels);
    // A table that the image is too short to hold is refused, as a colour table of a shallow one is.
    EXPECT_FALSE(dibUnpack(ByteView(packed).first(kDibHeaderSize + 7)));
}

// A stored header whose count of planes is damaged still draws; the file made of it says one plane, as
// every reader of such files asks, so that it reads again.
TEST(Dib, TheFileOfAHeaderWithDamagedPlanesSaysOnePlane) {
    Dib dib = *dibFromBitmap(bitmapOfArt(kBadge));
    const Bitmap drawn = dibToBitmap(dib);
    for (const uint16_t planes : {uint16_t(0), uint16_t(0x4001)}) {
        dib.header.planes = planes;
        const Bytes file = dibFileBytes(dib);
        ByteReader in(file);
        in.seek(26);
        EXPECT_EQ(in.u16(), 1) << planes;
        const Bitmap read = decodeImage(file);
        ASSERT_TRUE(read) << planes;
        EXPECT_EQ(artOfBitmap(read), artOfBitmap(drawn)) << planes;
    }
}

TEST(Dib, DrawsWhatItHasOfTheSourceAndRefusesMissingRows) {
    Dib dib = *dibFromBitmap(bitmapOfArt(kBadge));
    const Bitmap target({6, 2});
    EXPECT_TRUE(dibStretchDraw(OwnedDc(target), dib, {2, 2, 50, 50}, target.bounds()));
    EXPECT_EQ(artOfBitmap(target), (PixelArt{"..##..", "####.."}));
    dib.bits.pop_back();
    EXPECT_FALSE(dibStretchDraw(OwnedDc(target), dib, dib.header.bounds(), target.bounds()));
    // Where nothing would show, a short image passes, but none at all does not.
    EXPECT_TRUE(dibStretchDraw(OwnedDc(target), dib, dib.header.bounds(), {10, 10, 20, 20}));
    dib.bits.clear();
    EXPECT_FALSE(dibStretchDraw(OwnedDc(target), dib, dib.header.bounds(), {10, 10, 20, 20}));
}

/// A tall image drawn at its size lands pixel for pixel, however much of it lies off the target.
TEST(Dib, AnImageDrawnAtItsSizeLandsPixelForPixel) {
    const Size size{43, 1000};  // rows that end with a part of four pixels
    Bitmap image(size);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            image.row(y)[x] = pixelOf(Color::rgb(uint8_t(x * 6), uint8_t(y), uint8_t(y >> 8)));
    }
    const Dib dib = *dibFromBitmap(image, 24);
    for (const Point at : {Point{0, 0}, Point{5, -450}, Point{-30, 300}}) {
        const Bitmap target({50, 600});
        EXPECT_TRUE(dibStretchDraw(OwnedDc(target), dib, dib.header.bounds(), Rect::at(at, size)));
        size_t wrong = 0;
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                const Point from = Point{x, y} - at;
                const Pixel expected =
                    image.bounds().contains(from) ? image.row(from.y)[from.x] : kBlackPixel;
                wrong += target.row(y)[x] != expected;
            }
        }
        EXPECT_EQ(wrong, 0u) << at.x << "," << at.y;
    }
}

TEST(Dib, MakesACursorThatIsClearAroundTheImage) {
    const PlatformSession platform;
    const Bitmap shape = cursorImage(dibToCursor(*dibFromBitmap(bitmapOfArt({"#."}))));
    ASSERT_EQ(shape.size(), kDibCursorSize);
    EXPECT_EQ(std::vector(shape.row(0), shape.row(0) + 3), (std::vector<Pixel>{kBlackPixel, kWhitePixel, 0}));
    EXPECT_FALSE(dibToCursor(*dibFromBitmap(Bitmap({40, 40}))));
}

TEST(DibMasks, AMatteKeepsEnclosedWhiteAndAColourKeyDoesNot) {
    const Dib image = *dibFromBitmap(bitmapOfArt(kBadge), 8);
    const auto opaque = [](const Dib& mask) { return artOfBitmap(dibToBitmap(mask)); };
    EXPECT_EQ(opaque(*dibMakeInverseMask(image, kWhite, MaskColors::OpaqueBlack)), kBadge);
    EXPECT_EQ(opaque(**dibMakeMask(image, kWhite, MaskColors::OpaqueBlack)),
              (PixelArt{".....", ".###.", ".###.", "..##."}));
    EXPECT_FALSE(*dibMakeMask(*dibFromBitmap(bitmapOfArt({"###", "#.#", "###"})), kWhite));
    EXPECT_EQ(dibMakeMask(Dib{}, kWhite).error(), Error::OutOfMemory);
}

TEST(DibMasks, HalvingKeepsALoneOpaquePixel) {
    const Bitmap bits({16, 40}, BitmapKind::Mono);
    bits.row(5)[9] = kWhitePixel;
    const Dib mask = *dibFromBitmap(bits);
    EXPECT_EQ(dibScaleMasked(mask, {15, 40})->rect, (Rect{0, 0, 15, 40}));
    const ScaledMask half = *dibScaleMasked(mask, {16, 16});
    EXPECT_EQ(half.rect, (Rect{0, 0, 8, 8}));
    EXPECT_EQ(inkBounds(dibToMonoBitmap(half.mask, true)), (Rect{4, 2, 5, 3}));
}

}  // namespace
}  // namespace loom
