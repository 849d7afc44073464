/*
 * Records drawing calls into a metafile and checks that playing them back gives the pixels of
 * drawing directly. drawSample is the common drawing: `recorded` runs it on a recording context
 * and drawnDirectly on a bitmap, and samePixels compares the two. The tests also cover scaling,
 * the player's clip and attributes, deletion, and the byte form of a metafile picture.
 */
#include "platform/drawing/metafile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ranges>

#include "platform/drawing/blit.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text.h"
#include "support/pixel_art.h"

namespace loom {
namespace {

using Drawing = std::function<void(Dc)>;

// Recording, playing and direct drawing share this size, so the first test plays without scaling
// and can compare exact pixels.
constexpr Size kCanvas{60, 40};

/// Shapes in several pens, brushes and raster operations, a clip region, a moved origin, a bitmap that the
/// caller changes after drawing it, and a text.
void drawSample(Dc dc) {
    setPen(dc, Pen{kBlack, 2});
    setBrush(dc, Brush::solid(Color::rgb(200, 0, 0)));
    drawEllipse(dc, {2, 2, 30, 20});
    setMix(dc, Mix::Xor);
    setBrush(dc, Brush::patterned(kCheckerPattern));
    drawRectangle(dc, {10, 8, 40, 30});
    // Without the return to Copy, the line, the stamp and the text would be drawn under Xor.
    setMix(dc, Mix::Copy);
    // The origin is offset, not set, so the shift that drawnDirectly has already applied stays in
    // force.
    dcOffsetWindowOrg(dc, {-5, -3});
    intersectClipRect(dc, {0, 0, 25, 25});
    drawLine(dc, {0, 30}, {50, 0});
    // The clip has to go before the stamp is drawn, as the stamp starts at (40, 20), outside the
    // 25 by 25 clip.
    setClipRegion(dc, std::nullopt);
    const Bitmap stamp = bitmapOfArt({"#.#", ".#.", "#.#"});
    stretchBlit(dc, {40, 20, 49, 29}, stamp, stamp.bounds(), RasterOp::SourceAnd);
    // The centre was black when drawn. A recording that shared the pixels instead of keeping its
    // own would play the stamp back with this white centre.
    stamp.row(1)[1] = kWhitePixel;
    setBackgroundMode(dc, BackgroundMode::Transparent);
    textOut(dc, {30, 2}, "Mf");
}

Bitmap drawnDirectly(Point at, const Drawing& draw) {
    const Bitmap bitmap = whiteBitmap(kCanvas);
    const OwnedDc dc(bitmap);
    // A window origin of -at moves the drawing by `at`: with (7, -4), logical (2, 2) lands on (9,
    // -2).
    dcSetWindowOrg(dc, -at);
    draw(dc);
    return bitmap;
}

// metafileClose ends the recording and turns it into the metafile, which is why no OwnedDc holds
// the context. The caller has to delete the result.
Metafile recorded(const Drawing& draw) {
    const Dc recording = metafileRecord(kCanvas);
    draw(recording);
    return metafileClose(recording);
}

// Compares the pixels in order without looking at the shapes, so both bitmaps should have the same
// size, as they do here.
bool samePixels(const Bitmap& a, const Bitmap& b) { return std::ranges::equal(a.pixels(), b.pixels()); }

TEST(Metafiles, PlayBackWhatWasDrawnPixelForPixelWherePlaced) {
    const Metafile metafile = recorded(drawSample);
    ASSERT_TRUE(metafileExists(metafile));
    EXPECT_EQ(metafileSize(metafile), kCanvas);
    for (const Point at : {Point{}, Point{7, -4}}) {
        const Bitmap played = whiteBitmap(kCanvas);
        const OwnedDc dc(played);
        // drawSample sets a pen of its own, so finding this one again afterwards shows that
        // playing restores the player's attributes.
        setPen(dc, Pen::none());
        ASSERT_TRUE(metafilePlay(dc, metafile, Rect::at(at, kCanvas)));
        EXPECT_TRUE(samePixels(played, drawnDirectly(at, drawSample))) << at.x;
        EXPECT_EQ(dcAttributes(dc).pen, Pen::none()) << "the player's own attributes come back";
    }
    EXPECT_TRUE(metafileDelete(metafile));
    EXPECT_FALSE(metafileExists(metafile));
    EXPECT_FALSE(metafilePlay(OwnedDc(whiteBitmap(kCanvas)), metafile, Rect::at({}, kCanvas)));
}

TEST(Metafiles, KeepToThePlayersClipRegionAndScaleToTheirRectangle) {
    const Dc recording = metafileRecord({4, 2});
    fillRect(recording, {0, 0, 4, 2}, kBlack);
    const Metafile metafile = metafileClose(recording);
    const Bitmap played = whiteBitmap({8, 4});
    const OwnedDc dc(played);
    intersectClipRect(dc, {0, 0, 6, 4});
    // A 4 by 2 recording played into 8 by 4 doubles in size and would fill the bitmap; the
    // player's clip stops it at column 6 and is still in place afterwards.
    ASSERT_TRUE(metafilePlay(dc, metafile, {0, 0, 8, 4}));
    EXPECT_EQ(artOfBitmap(played), (PixelArt{"######..", "######..", "######..", "######.."}));
    EXPECT_EQ(clipBounds(dc), (Rect{0, 0, 6, 4}));
    metafileDelete(metafile);
}

TEST(Metafiles, TravelAsSixteenBytes) {
    // The handle is a made-up number, as only its value is written and read here. The mapping mode
    // is left at its default, which must come back as kTextMapping.
    const MetafilePicture picture{.size = {300, 111}, .metafile = Metafile(0x12345)};
    const Bytes bytes = writeMetafilePicture(picture);
    ASSERT_EQ(bytes.size(), MetafilePicture::kSize);
    const std::optional<MetafilePicture> read = readMetafilePicture(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->mappingMode, MetafilePicture::kTextMapping);
    EXPECT_EQ(read->size, picture.size);
    EXPECT_EQ(read->metafile, picture.metafile);
    // Input cut to 12 bytes gives no picture, and a recording of empty size is not started.
    EXPECT_FALSE(readMetafilePicture(ByteView(bytes).first(12)));
    EXPECT_FALSE(metafileRecord({}));
}

}  // namespace
}  // namespace loom
