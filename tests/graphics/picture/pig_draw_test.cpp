/*
 * Tests pictures from writing through drawing, caching, hit testing and copying to conversion into
 * metafiles. Most tests build a picture with a writer, draw it on a green canvas and compare
 * single pixels or whole canvases, often setting direct drawing against drawing through the cache.
 * Large bitmaps live in records of their own beside the picture, so many tests count records or
 * free them to show who still depends on them. The fixture supplies the course file and the cache
 * that the helpers rely on.
 */
#include "graphics/picture/pig_draw.h"

#include <gtest/gtest.h>

#include "graphics/dib/dib_bitmaps.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/picture/metafile_block.h"
#include "graphics/picture/pig_button_image.h"
#include "graphics/picture/pig_copy.h"
#include "graphics/picture/pig_hit_test.h"
#include "graphics/picture/pig_records.h"
#include "graphics/shapes/hit_test.h"
#include "graphics/shapes/primitives.h"
#include "platform/drawing/dc.h"
#include "storage/icons/host.h"
#include "storage/records/record_cache.h"
#include "support/pixel_art.h"
#include "support/sample_picture.h"
#include "support/test_course.h"

namespace loom {
namespace {

constexpr Color kBackdrop = Color::hex(0x00FF00);

/// What drawing leaves on a green ground.
template <typename Draw>
Bitmap drawnBy(Draw draw) {
    const Bitmap canvas({220, 220});
    canvas.fill(kBackdrop);
    const OwnedDc dc(canvas);
    EXPECT_EQ(draw(dc.get()), PigError::None);
    // Drawing at an offset may move the window origin; it must be back at zero, or whatever is
    // drawn next on the same context would be displaced.
    EXPECT_EQ(dcGetWindowOrg(dc), Point{});
    return canvas;
}

// Compares the pixel sequences only, not width and height, so callers should pass bitmaps of the
// same size.
bool samePixels(const Bitmap& a, const Bitmap& b) { return std::ranges::equal(a.pixels(), b.pixels()); }

// Gives each test a fresh cache and a course file. The static helpers work on kCourseFile and so
// need the fixture alive, though they do not take it as an argument.
class Pictures : public testing::Test {
protected:
    Pictures() { cacheInit(); }
    ~Pictures() override { cacheTerm(); }

    static Bytes ringPicture(DrawMode mode, int side = 16) {
        PigWriter writer(kCourseFile);
        // The mode has to be set before the ring is written, since a piece is written with the
        // style the writer has at that moment.
        writer.style.mode = mode;
        EXPECT_EQ(writeRing(writer, side, {0, 0, side, side}), PigError::None);
        return writer.finish();
    }

    static Bitmap drawn(ByteView picture, PigDrawRequest request = {}, FileIndex file = kCourseFile) {
        // The request is a copy, so its context can be filled in here; the comma expression then
        // returns the result of the drawing for drawnBy to check.
        return drawnBy([&](Dc dc) { return request.dc = dc, pigDraw(picture, file, request); });
    }

    static Bitmap drawnCached(RecordId picture, PigDrawRequest request = {}) {
        return drawnBy([&](Dc dc) { return request.dc = dc, pigDrawRecordCached(picture, request); });
    }

    static RecordId stored(Bytes picture) {
        return *rmNewRecord(kCourseFile, RecordType::Picture, std::move(picture));
    }

    static bool hits(ByteView picture, Point point) {
        return *pigHitTest(picture, kCourseFile, point, hitBoxAround(point));
    }

    // Being a member, the course exists before the constructor body sets up the cache and is
    // destroyed only after the destructor body has ended it.
    TestCourse course;
};

// Probes the white corner outside the ring, the ring and its white middle. Only Opaque paints the
// corner, and Matted keeps the middle but not the corner. For a pure red ring the other two fit
// its complement 00FFFF combined with the green ground 00FF00: XOR gives 0000FF for Inverse, OR
// gives 00FFFF for Erase.
TEST_F(Pictures, BitmapsAreDrawnInTheirModeDirectlyAndFromTheCache) {
    const struct {
        DrawMode mode;
        Color outside, ring, middle;
    } cases[] = {
        {DrawMode::Opaque, kWhite, kSampleRed, kWhite},
        {DrawMode::Matted, kBackdrop, kSampleRed, kWhite},
        {DrawMode::Inverse, kBackdrop, kSampleBlue, kBackdrop},
        {DrawMode::Erase, kBackdrop, Color::hex(0x00FFFF), kBackdrop},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(int(expected.mode));
        const Bytes picture = ringPicture(expected.mode);
        const Bitmap canvas = drawn(picture);
        EXPECT_EQ(canvas.colorAt({1, 1}), expected.outside);
        EXPECT_EQ(canvas.colorAt({4, 4}), expected.ring);
        EXPECT_EQ(canvas.colorAt({8, 8}), expected.middle);
        EXPECT_TRUE(samePixels(drawnCached(stored(picture)), canvas));
    }
}

TEST_F(Pictures, ATransparentMonochromeBitmapTakesTheFillColour) {
    Dib dib = *dibFromBitmap(bitmapOfArt({".#"}, BitmapKind::Mono), 1);
    // Brings the table into a known order with white as colour 0. Swapping the colours alone would
    // invert the image, so the bits are flipped too; both pixels lie in the first byte.
    if (dib.colors[0] != kWhite) {
        std::swap(dib.colors[0], dib.colors[1]);
        dib.bits[0] ^= 0xFF;
    }
    PigWriter writer;
    writer.style = {.mode = DrawMode::Transparent, .fillColor = kSampleBlue};
    ASSERT_EQ(writer.write(PigBitmap{dib, {}, {0, 0, 2, 1}, {0, 0, 2, 1}}), PigError::None);
    const Bitmap canvas = drawn(writer.finish());
    EXPECT_EQ(canvas.colorAt({0, 0}), kBackdrop);
    EXPECT_EQ(canvas.colorAt({1, 0}), kSampleBlue);
}

TEST_F(Pictures, OriginAndClipHookPlaceAndLimitTheDrawing) {
    const Bytes picture = ringPicture(DrawMode::Opaque);
    // The clip is in picture coordinates and moves with the origin: {3,3,8,8} becomes 103 to 107
    // across and 53 to 57 down. That is why (110,54) stays green although the picture reaches it.
    const PigDrawRequest request{.origin = Point{100, 50}, .clip = pigClipTo({3, 3, 8, 8})};
    const Bitmap canvas = drawn(picture, request);
    EXPECT_EQ(canvas.colorAt({102, 52}), kBackdrop);
    EXPECT_EQ(canvas.colorAt({103, 53}), kWhite);
    EXPECT_EQ(canvas.colorAt({104, 54}), kSampleRed);
    EXPECT_EQ(canvas.colorAt({110, 54}), kBackdrop);

    const RecordId record = stored(picture);
    EXPECT_TRUE(samePixels(drawnCached(record, request), canvas));
    // Drawing with a clip must still cache an entry for the whole picture, so that a later drawing
    // with another clip can use it.
    EXPECT_TRUE(cacheSelect(record, kWholePicture));
    EXPECT_TRUE(samePixels(drawnCached(record, request), canvas));
}

// Whatever its depth, a bitmap of two colours takes the fill colours, and one of more its own; from the
// cache as when drawn directly.
TEST_F(Pictures, EveryDepthIsDrawnFromTheCacheAsDirectly) {
    const auto dibOf = [](uint16_t bitCount, uint32_t colorsUsed) {
        Dib dib;
        dib.header = {.width = 8, .height = 2, .bitCount = bitCount, .colorsUsed = colorsUsed};
        // A colorsUsed of 0 stands for the full table of the depth, so 4 bits give 16 colours, and
        // 2 colours at 8 bits give a table of two.
        dib.colors.assign(dibColorCount(dib.header), kWhite);
        if (dib.colors.size() > 1) dib.colors[1] = kSampleRed;
        const size_t stride = dibRowSize(8, bitCount);
        dib.bits.assign(stride * 2, 0);
        // The left half is of colour 1, the right of colour 0.
        for (size_t row = 0; row < 2; ++row) {
            for (int x = 0; x < 4; ++x) {
                const int bit = x * bitCount;
                // Pixels are packed from the high end of each byte. With 4 bits, pixel 0 is
                // shifted by 4 and pixel 1 by 0 in the same byte; with 1 bit the four left pixels
                // make 0xF0; with 8 bits the shift is 0.
                dib.bits[row * stride + bit / 8] |= uint8_t(1 << (8 - bitCount - bit % 8));
            }
        }
        return dib;
    };
    const struct {
        uint16_t bitCount;
        uint32_t colorsUsed;
        Color left;  ///< Where the image has its colour 1; colour 0 is white, or the fill background.
    } cases[] = {{1, 0, kSampleBlue},
                 {4, 2, kSampleBlue},
                 {8, 2, kSampleBlue},
                 {4, 0, kSampleRed},
                 {8, 16, kSampleRed}};
    for (const auto& depth : cases) {
        for (const DrawMode mode : {DrawMode::Opaque, DrawMode::Matted, DrawMode::Transparent,
                                    DrawMode::Inverse, DrawMode::Erase}) {
            SCOPED_TRACE(testing::Message() << depth.bitCount << " bits, " << depth.colorsUsed
                                            << " colours, mode " << int(mode));
            const Dib dib = dibOf(depth.bitCount, depth.colorsUsed);
            PigWriter writer;
            writer.style = {.mode = mode, .fillColor = kSampleBlue, .fillBackground = Color::hex(0xFFFF00)};
            // The target is twice the size of the image, so stretching is compared as well.
            ASSERT_EQ(writer.write(PigBitmap{dib, {}, {0, 0, 8, 2}, {0, 0, 16, 4}}), PigError::None);
            const Bytes picture = writer.finish();
            const Bitmap direct = drawn(picture);
            // Only Opaque is checked against a fixed colour; for the other modes the direct
            // drawing is the reference.
            if (mode == DrawMode::Opaque) {
                EXPECT_EQ(direct.colorAt({1, 1}), depth.left);
            }
            const RecordId record = stored(picture);
            EXPECT_TRUE(samePixels(drawnCached(record), direct));
            EXPECT_TRUE(samePixels(drawnCached(record), direct));  // from the cache
        }
    }
}

TEST_F(Pictures, AnIndexedBitmapWithoutAColourTableIsRefused) {
    const Dib ring = ringDib(8);
    PigWriter writer;
    writer.writeInline({ring, {}, {0, 0, 8, 8}, {0, 0, 8, 8}});
    const Bytes picture = writer.finish();
    const OwnedDc dc(Bitmap({8, 8}));
    // Direct and cached drawing must report the same error for the same piece.
    EXPECT_EQ(pigDraw(picture, kCourseFile, {.dc = dc}), PigError::OutOfMemory);
    EXPECT_EQ(pigDrawRecordCached(stored(picture), {.dc = dc}), PigError::OutOfMemory);
}

TEST_F(Pictures, PreparedBitmapsAreDrawnWithoutTheirRecords) {
    const Bytes picture = samplePicture(kCourseFile);
    const Bitmap expected = drawn(picture);
    const RecordId record = stored(picture);

    int64_t budget = 10;
    // Without a context the call only prepares the renderings. A budget of 10 is less than the
    // picture needs, and this is reported instead of drawing.
    EXPECT_EQ(pigDrawRecordCached(record, {}, {.budget = &budget}), PigError::OverBudget);
    // Set anew, because the budget is passed by pointer and reduced by the call.
    budget = 1'000'000;
    ASSERT_EQ(pigDrawRecordCached(record, {}, {.budget = &budget}), PigError::None);
    // The charge covers the picture's own bytes and the renderings. Comparing with the total works
    // only because nothing else is in the cache.
    EXPECT_EQ(size_t(1'000'000 - budget), picture.size() + cacheTotalBytes());
    // What they were rendered from no longer takes memory.
    size_t bitmapRecords = 0;
    ASSERT_EQ(pigParse(picture,
                       [&](const PigRecord& piece) {
                           if (piece.opcode != PigOpcode::BitmapInRecord) return PigError::None;
                           ++bitmapRecords;
                           EXPECT_FALSE(rmRecordIsCached(*pigReadBitmapHead(piece, kCourseFile)->record));
                           return PigError::None;
                       }),
              PigError::None);
    // Without this the check inside the callback could pass by never running.
    EXPECT_GT(bitmapRecords, 0u);

    ASSERT_EQ(pigFreeReferences(picture, kCourseFile), PigError::None);
    // The bitmap records are gone, so this can only come from the cached renderings; the failing
    // conversion below confirms that the picture cannot be rendered again.
    EXPECT_TRUE(samePixels(drawnCached(record), expected));
    EXPECT_FALSE(pigToBitmap(picture, kCourseFile));
}

TEST_F(Pictures, ASilhouetteDrawnTwiceIsGone) {
    const Bytes picture = samplePicture(kCourseFile);
    // The offset of 5 moves picture point (80,170) to (85,170), where the green ground turns into
    // its inverse FF00FF.
    const auto once = [&](Dc dc) { return pigDrawOffset(dc, picture, kCourseFile, {5, 0}); };
    const Bitmap canvas = drawnBy(once);
    EXPECT_EQ(canvas.colorAt({85, 170}), Color::hex(0xFF00FF));
    EXPECT_EQ(canvas.colorAt({50, 135}), kBackdrop);
    // Inverting twice restores the ground, so the result must equal a canvas on which an empty
    // picture was drawn. The first result is discarded; drawnBy checks the second.
    EXPECT_TRUE(
        samePixels(drawnBy([&](Dc dc) { return (void)once(dc), once(dc); }), drawn(PigWriter().finish())));
}

/// Draws a sprite as a red square in the corner of its rectangle, and leaves the rest of it see-through.
class CornerSprites : public PictureSpriteHost {
public:
    PigError drawSprite(Dc dc, const PigEmbedded& sprite, IconId, const GraphicStyle&,
                        PigSpritePass) override {
        // Covers only 4 by 4 pixels, which lets the test tell the sprite's own shape from its
        // rectangle.
        gfxDrawRect(dc, {.fillColor = kSampleRed, .penOn = false}, Rect::at(sprite.rect.topLeft(), {4, 4}),
                    kWhite);
        return PigError::None;
    }
    std::optional<bool> hitSprite(const PigEmbedded&, IconId, const GraphicStyle&, Point,
                                  PigSpritePass) override {
        // An empty result gives no answer, which is neither a hit nor a miss.
        return {};
    }
    std::optional<size_t> spriteRecordOffset(ByteView) override { return {}; }
    std::optional<Bytes> portableSprite(ByteView, IconId) override { return {}; }
    std::optional<Bytes> adoptSprite(ByteView, IconId) override { return {}; }
};

TEST_F(Pictures, AMattedSpriteIsInvertedWhereItShows) {
    CornerSprites sprites;
    pigSetSpriteHost(&sprites);
    const Bytes picture = samplePicture(kCourseFile);
    const Bitmap canvas =
        drawnBy([&](Dc dc) { return pigDrawOffset(dc, picture, kCourseFile, {}, TestCourse::kTop); });
    // The host is a local object, so it must be unregistered before it goes out of scope.
    pigSetSpriteHost(nullptr);
    // The drawn corner appears as the inverse of the green ground, not in the red the host used;
    // the rest of the rectangle stays untouched.
    EXPECT_EQ(canvas.colorAt({131, 161}), Color::hex(0xFF00FF));
    EXPECT_EQ(canvas.colorAt({140, 170}), kBackdrop);
}

TEST_F(Pictures, ClicksHitWhatIsDrawn) {
    const Bytes picture = samplePicture(kCourseFile);
    // Neighbouring points such as (12,132), a miss, and (13,133), a hit, fix an edge to the pixel,
    // hit box included.
    const std::pair<Point, bool> clicks[] = {
        {{30, 25}, true},
        {{55, 25}, false},
        {{80, 25}, true},
        {{30, 51}, false} /* an arc */,
        {{130, 80}, true},
        {{112, 54}, false},
        {{80, 112}, true},
        {{12, 132}, false},
        {{13, 133}, true},
        {{18, 138}, true},
        {{45, 135}, false},
        {{65, 155}, true},
        {{80, 170}, true},
        {{140, 140}, true},
        {{140, 170}, false} /* a sprite */,
    };
    for (const auto& [point, hit] : clicks)
        EXPECT_EQ(hits(picture, point), hit) << point.x << ", " << point.y;

    // Hits depend on the mode: an opaque bitmap is hit even in its white corner, and an inverse
    // one not in its white middle, where it leaves the ground as it was. In Alpha mode not even
    // the ring counts.
    EXPECT_TRUE(hits(ringPicture(DrawMode::Opaque), {1, 1}));
    EXPECT_FALSE(hits(ringPicture(DrawMode::Alpha), {4, 4}));
    EXPECT_FALSE(hits(ringPicture(DrawMode::Inverse), {8, 8}));
}

TEST_F(Pictures, SwitchingThePenOnAgainRestoresItsSize) {
    PigWriter writer;
    // The size is set while the pen is off, and only penOn changes before the second shape. With a
    // pen 20 thick, a point 8 below the top edge lies on the frame; a thin pen would miss it.
    writer.style = {.fillOn = false, .penOn = false, .penSize = {20, 20}};
    writer.write(RectShape{{200, 0, 300, 100}});
    writer.style.penOn = true;
    writer.write(RectShape{{0, 0, 100, 100}});
    const Bytes picture = writer.finish();
    EXPECT_TRUE(hits(picture, {50, 8}));
    EXPECT_FALSE(hits(picture, {250, 8}));
}

TEST_F(Pictures, OnlyAnExactCoverIsOpaque) {
    PigWriter writer;
    writer.style.mode = DrawMode::Opaque;
    writer.write(RectShape{{0, 0, 50, 50}});
    Bytes picture = writer.finish();
    EXPECT_TRUE(pigIsOpaque(picture));
    // Widening the bounds by one column leaves pixels that no shape covers, although the shapes
    // themselves are unchanged.
    pigSetBounds(picture, {0, 0, 51, 50});
    EXPECT_FALSE(pigIsOpaque(picture));
    EXPECT_FALSE(pigIsOpaque(ringPicture(DrawMode::Matted)));
}

TEST_F(Pictures, CopiesInAnotherFileHaveBitmapRecordsOfTheirOwn) {
    const FileIndex library = fileRecord(course.addLibrary("art.l6p"))->slot;
    const size_t libraryRecords = rmRecordCount(library);
    const Bytes picture = samplePicture(kCourseFile);
    const Bitmap expected = drawn(picture);
    const RecordId record = stored(picture);
    // The total includes the bitmap records the picture refers to, the stored size only its own
    // record.
    EXPECT_GT(pigRecordTotalSize(record), rmStoredRecordSize(record));

    const Bytes byRecord = *rmCopyRecord(*pigCopyToFile(record, library));
    const Bytes byWriter = *PigCopier(kCourseFile, library).copy(picture);
    const Bytes fileless = *PigCopier(kCourseFile, FileIndex::None).copy(picture);
    // The first copy adds a picture record and a bitmap record, the second only a bitmap record
    // because its bytes are returned, and the third has no file to put records in: 2 + 1 + 0.
    EXPECT_EQ(rmRecordCount(library), libraryRecords + 3);
    // Freeing the originals first proves that no copy still leans on the source file's bitmap.
    ASSERT_EQ(pigFreeReferences(picture, kCourseFile), PigError::None);
    for (const Bytes& copy : {byRecord, byWriter, fileless}) {
        EXPECT_TRUE(samePixels(drawn(copy, {}, library), expected));
    }

    // The bitmap is gone now; the copy must not name some record of the library in its place.
    const Bytes orphan = *rmCopyRecord(*pigCopyToFile(record, library));
    EXPECT_FALSE(pigToBitmap(orphan, library));
    ASSERT_EQ(pigFreeReferences(orphan, library), PigError::None);
    // Only the orphan's picture record was added. Freeing its references must remove nothing, or a
    // record belonging to another picture would be lost.
    EXPECT_EQ(rmRecordCount(library), libraryRecords + 4);
}

TEST_F(Pictures, ACopyInAnotherModeIsHitWhereThatModeDraws) {
    class ModeCopier : public PigCopier {
    public:
        ModeCopier() : PigCopier(kCourseFile, kCourseFile) {}

    private:
        // Starts from the current style and replaces the mode alone, so pen and fill carry over to
        // the copy.
        GraphicStyle copiedStyle() const override {
            GraphicStyle copied = style();
            copied.mode = DrawMode::Transparent;
            return copied;
        }
    };
    // A ring without a matte of its own, large enough for a record, whose white middle a matte keeps.
    PigWriter writer(kCourseFile);
    writer.style.mode = DrawMode::Matted;
    const Dib ring = ringDib(80);
    ASSERT_EQ(writer.write(PigBitmap{ring, std::nullopt, ring.header.bounds(), ring.header.bounds()}),
              PigError::None);
    const Bytes matted = writer.finish();
    ASSERT_EQ(opcodesOf(matted).back(), PigOpcode::BitmapInRecord);
    const Point middle{40, 40}, onTheRing{25, 25};
    EXPECT_TRUE(hits(matted, middle));

    const Bytes transparent = *ModeCopier().copy(matted);
    // The white middle is see-through in Transparent mode, so the copy must not keep being hit
    // there because of how the source was matted.
    EXPECT_FALSE(hits(transparent, middle));
    EXPECT_TRUE(hits(transparent, onTheRing));
    // A plain copy keeps the mode and is still hit in the middle, which shows that the change
    // comes from the mode and not from copying.
    EXPECT_TRUE(hits(*PigCopier(kCourseFile, kCourseFile).copy(matted), middle));
}

TEST_F(Pictures, AnIconsPictureGoesWithItsBitmapRecordsAndRenderings) {
    pigStartUp();
    const Bytes picture = samplePicture(kCourseFile);
    const RecordId record = stored(picture);
    // Fills the cache, so that the release below has renderings to discard.
    drawnCached(record);
    const size_t before = rmRecordCount(kCourseFile);

    iconHosts().pictures->releaseRecords(kCourseFile, picture);
    // Only the bitmap record goes; the picture's own record stays. The checks here are non-fatal,
    // so pigShutDown is reached even when one fails.
    EXPECT_EQ(rmRecordCount(kCourseFile), before - 1);
    EXPECT_FALSE(cacheSelect(record, 1));
    pigShutDown();
}

TEST_F(Pictures, AnUnfinishedWriterLeavesNoRecords) {
    const size_t before = rmRecordCount(kCourseFile);
    {
        PigWriter writer(kCourseFile);
        ASSERT_EQ(writeRing(writer, 80, {0, 0, 80, 80}), PigError::None);
        // The bitmap record is created as soon as the piece is written, not at finish(), so a
        // writer destroyed without finish() has to delete it.
        EXPECT_EQ(rmRecordCount(kCourseFile), before + 1);
    }
    EXPECT_EQ(rmRecordCount(kCourseFile), before);
}

TEST_F(Pictures, ButtonImagesAreMattedAndRecognised) {
    const auto build = [](int side, PigBitmapPlace place) {
        return *pigBuildButtonImage(ringDib(side), {0, 0, side, side}, kCourseFile, DrawMode::Matted, place);
    };
    const auto sum = [](const Bytes& picture) { return pigScanButtonImage(picture, kCourseFile); };
    const Bytes image = build(80, PigBitmapPlace::RecordIfLarge);
    EXPECT_EQ(opcodesOf(image).back(), PigOpcode::BitmapInRecord);
    EXPECT_EQ(opcodesOf(build(80, PigBitmapPlace::AlwaysInline)).back(), PigOpcode::InlineBitmap);
    EXPECT_EQ(pigButtonImageInfo(image, kCourseFile), 8);
    // The two images lie in different records, so equal sums show that the scan depends on the
    // content and not on the record number.
    EXPECT_EQ(sum(image), sum(build(80, PigBitmapPlace::RecordIfLarge)));
    EXPECT_NE(sum(image), sum(build(88, PigBitmapPlace::RecordIfLarge)));

    const Bitmap canvas = drawnBy([&](Dc dc) {
        // Image row 10 lands on canvas row 100, so (120,110) shows image point (20,20), on the
        // ring, and (120,109) the point just above it. Row 115 is already outside, as the bottom
        // edge is exclusive.
        return pigDrawButtonImage(dc, image, kCourseFile, {0, 10, 80, 25}, {100, 100, 180, 115});
    });
    EXPECT_EQ(canvas.colorAt({120, 109}), kBackdrop);
    EXPECT_EQ(canvas.colorAt({120, 110}), kSampleRed);
    EXPECT_EQ(canvas.colorAt({120, 115}), kBackdrop);
}

}  // namespace
}  // namespace loom

namespace loom {
namespace {

Bitmap playedOnWhite(MemHandle block, Size size) {
    const Bitmap canvas = whiteBitmap(size);
    const std::optional<MetafilePicture> picture = metafileOfBlock(block);
    EXPECT_TRUE(picture);
    // Fatal assertions need a function returning void, so a missing picture is recorded above and
    // the blank canvas is returned in its place.
    if (!picture) return canvas;
    EXPECT_EQ(picture->mappingMode, MetafilePicture::kTextMapping);
    EXPECT_EQ(picture->size, size);
    EXPECT_TRUE(metafilePlay(OwnedDc(canvas), picture->metafile, Rect::at({}, size)));
    return canvas;
}

TEST_F(Pictures, AMetafileOfAPicturePlaysAsThePictureIsDrawnButWithoutTexts) {
    const Bytes picture = samplePicture(kCourseFile);
    const Size size = pigGetBounds(picture).size();
    const MemHandle block = pigToMetafile(picture, kCourseFile);
    ASSERT_TRUE(block);
    EXPECT_TRUE(samePixels(playedOnWhite(block, size), pigToBitmap(picture, kCourseFile)));
    EXPECT_TRUE(metafileFree(block));
    // Freeing an empty handle counts as success.
    EXPECT_TRUE(metafileFree({}));

    PigWriter writer;
    // Without fill the rectangle leaves its inside white, so a mark at the text's place can come
    // only from the text.
    writer.style.fillOn = false;
    writer.write(RectShape{{0, 0, 40, 30}});
    writer.write(PigEmbedded{PigOpcode::Text, {5, 5, 30, 20}, asBytes("text")});
    const Bytes text = writer.finish();
    const MemHandle plain = pigToMetafile(text, FileIndex::None);
    // Lies on the left edge of the text's rectangle, where the bitmap shows a frame and the
    // metafile must show nothing.
    const Point inText{5, 10};
    EXPECT_NE(pigToBitmap(text, FileIndex::None).colorAt(inText), kWhite) << "a text is drawn as its frame";
    EXPECT_EQ(playedOnWhite(plain, pigGetBounds(text).size()).colorAt(inText), kWhite);
    EXPECT_FALSE(pigToMetafile(PigWriter().finish(), FileIndex::None)) << "an empty picture";
    metafileFree(plain);
}

}  // namespace
}  // namespace loom
