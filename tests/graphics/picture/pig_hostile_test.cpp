// Pictures that lie about themselves: every reader of pictures ends with a clear error and reads nothing
// outside what it was given.

#include <gtest/gtest.h>

#include "graphics/display/picture_objects.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/picture/metafile_block.h"
#include "graphics/picture/pig_button_image.h"
#include "graphics/picture/pig_copy.h"
#include "graphics/picture/pig_hit_test.h"
#include "graphics/picture/pig_records.h"
#include "graphics/picture/pig_swap.h"
#include "graphics/shapes/hit_test.h"
#include "platform/drawing/dc.h"
#include "support/hostile_picture.h"
#include "support/test_course.h"

namespace loom {
namespace {

using enum PigOpcode;

constexpr Rect kSquare{0, 0, 40, 40};
// Matches the size of the 30000 by 30000 images below, so the rectangles agree with the header and
// only the bits are missing.
constexpr Rect kHuge{0, 0, 30000, 30000};

struct HostilePicture {
    const char* what;
    Bytes picture;
    PigError drawn;  ///< What drawing it gives.
};

class HostilePictures : public testing::Test {
protected:
    // The member course is built before this body runs and destroyed after the destructor's body,
    // so the cache starts and ends while the course exists.
    HostilePictures() { cacheInit(); }
    ~HostilePictures() override { cacheTerm(); }

    // Stores the bytes as a new bitmap record in the course file and returns its number, by which
    // the picture records in cases() refer to it.
    static uint16_t bitmapRecord(const ByteWriter& content) {
        return rmNewRecord(kCourseFile, RecordType::Bitmap,
                           Bytes(content.view().begin(), content.view().end()))
            ->number();
    }

    std::vector<HostilePicture> cases() const {
        const ByteWriter colors = variableRecord(ColorTable, ByteWriter().u32(2).zeros(8));
        const auto withColors = [&](const ByteWriter& bitmap) {
            return pictureOf(ByteWriter(colors).bytes(bitmap.view()), 2);
        };
        // Even at 1 bit per pixel, 40 rows padded to 8 bytes each would need 320 bytes, and 10
        // follow the header.
        const uint16_t shortBits = bitmapRecord(dibHeaderBytes(40, 40).zeros(10));
        // At 1 bit per pixel a padded row takes 3752 bytes, so the image would need 112,560,000
        // bytes. The comparison with the 64 present has to come before the bits are read.
        const uint16_t hugeImage = bitmapRecord(dibHeaderBytes(30000, 30000).zeros(64));
        const uint16_t garbage = bitmapRecord(ByteWriter().u8(7).u8(7).u8(7));
        // In RLE8 the bytes 0 and 2 announce a move. Here it goes 200 pixels right in an image 8
        // wide, and the stream ends before the vertical distance. Drawing is still expected to
        // give None.
        const uint16_t badRuns =
            bitmapRecord(dibHeaderBytes(8, 8, 8, DibCompression::Rle8).u8(0).u8(2).u8(200));
        // The 40-byte header and the 64 bytes after it make 104, so a mask said to start at 5000
        // lies outside, and an image at 90 has 14 bytes left for its header.
        const uint16_t noMask = bitmapRecord(dibHeaderBytes(4, 4).zeros(64));
        ByteWriter groups;
        for (int i = 0; i < 30; ++i) groups.u16(raw(GroupBegin));

        return {
            {"a bitmap record that is not there", pictureOf(recordBitmapRecord(999, kSquare, kSquare)),
             PigError::MissingRecord},
            {"a record number beyond any", pictureOf(recordBitmapRecord(0x12345678, kSquare, kSquare)),
             PigError::MissingRecord},
            {"a bitmap record of three bytes", pictureOf(recordBitmapRecord(garbage, kSquare, kSquare)),
             PigError::Damaged},
            {"fewer bits than the image has", pictureOf(recordBitmapRecord(shortBits, kSquare, kSquare)),
             PigError::Damaged},
            {"an image of 30000 by 30000 with 64 bytes",
             pictureOf(recordBitmapRecord(hugeImage, kHuge, kHuge)), PigError::Damaged},
            {"runs that leave the image", withColors(recordBitmapRecord(badRuns, {0, 0, 8, 8}, kSquare)),
             PigError::None},
            {"a mask beyond the bitmap record", pictureOf(recordBitmapRecord(noMask, kSquare, kSquare, 5000)),
             PigError::Damaged},
            {"an image beyond the bitmap record",
             pictureOf(recordBitmapRecord(noMask, kSquare, kSquare, ~0u, 90)), PigError::Damaged},
            {"an inline mask beyond the record",
             pictureOf(inlineBitmapRecord(kSquare, kSquare, 4000, 20, dibHeaderBytes(4, 4).zeros(64))),
             PigError::Damaged},
            {"an inline image without bits",
             pictureOf(inlineBitmapRecord(kHuge, kHuge, 0, 20, dibHeaderBytes(30000, 30000))),
             PigError::Damaged},
            {"an inline image of negative width",
             pictureOf(inlineBitmapRecord(kSquare, kSquare, 0, 20, dibHeaderBytes(-40, 40).zeros(64))),
             PigError::Damaged},
            {"a header of four gigabytes",
             pictureOf(inlineBitmapRecord(kSquare, kSquare, 0, 20, ByteWriter().u32(0xFFFFFFF0).zeros(60))),
             PigError::Damaged},
            {"a million records counted in one", pictureOf(ByteWriter().u16(raw(FillOn)), 1000000),
             PigError::Damaged},
            {"a polygon of no points",
             pictureOf(variableRecord(Polygon, ByteWriter().rect16(kSquare).u16(0))), PigError::None},
            {"thirty groups never closed", pictureOf(groups, 30), PigError::None},
            {"a sprite without its head", pictureOf(variableRecord(Sprite, ByteWriter().zeros(4))),
             PigError::Damaged},
        };
    }

    TestCourse course;
};

TEST_F(HostilePictures, EndWithAClearErrorWhateverReadsThem) {
    const FileIndex library = fileRecord(course.addLibrary("art.l6p"))->slot;
    const OwnedDc dc(Bitmap({120, 120}));
    for (HostilePicture& hostile : cases()) {
        SCOPED_TRACE(hostile.what);
        const ByteView picture = hostile.picture;
        const bool damaged = hostile.drawn != PigError::None;

        EXPECT_EQ(pigDraw(picture, kCourseFile, {.dc = dc}), hostile.drawn);
        EXPECT_EQ(pigDrawToDC(picture, kCourseFile, dc, {}), hostile.drawn);
        (void)pigDrawOffset(dc, picture, kCourseFile, {2, 2});
        // A damaged picture must give no bitmap. For the others nothing is demanded here, and
        // either outcome passes.
        EXPECT_FALSE(damaged && pigToBitmap(picture, kCourseFile));
        MemHandle metafile = pigToMetafile(picture, kCourseFile);
        EXPECT_FALSE(damaged && metafile);
        metafileFree(metafile);
        // The first two points lie in kSquare. The last is the far corner pixel of kHuge, where a
        // hit test would want the end of an image whose bits are missing.
        for (const Point click : {Point{1, 1}, Point{20, 20}, Point{29999, 29999}}) {
            (void)pigHitTest(picture, kCourseFile, click, hitBoxAround(click));
        }
        (void)pigIsOpaque(picture);
        (void)pigScanButtonImage(picture, kCourseFile);
        (void)pigButtonImageInfo(picture, kCourseFile);

        DisplayList objects;
        const PigError converted = pigToObjects(picture, kCourseFile, objects);
        // The error may differ from the one that drawing gives, as just success or failure has to
        // agree. On failure the list must also stay empty, so that no half-converted picture is
        // left in it.
        EXPECT_EQ(failed(converted), damaged) << int(converted);
        EXPECT_TRUE(!damaged || objects.empty());

        // The targets are no file, the source file itself and another file. A copy that succeeds
        // must in turn be readable from end to end.
        for (const FileIndex target : {FileIndex::None, kCourseFile, library}) {
            const auto copy = PigCopier(kCourseFile, target).copy(picture);
            EXPECT_EQ(!copy, damaged);
            if (copy) {
                EXPECT_EQ(PigReader().read(*copy), PigError::None);
            }
        }

        const RecordId record = *rmNewRecord(kCourseFile, RecordType::Picture, copyOf(picture));
        int64_t budget = 1 << 20;
        EXPECT_EQ(pigDrawRecordCached(record, {.dc = dc}), hostile.drawn);
        (void)pigDrawRecordCached(record, {}, {.budget = &budget});
        (void)pigRecordTotalSize(record);
        // The library is shared by all turns of the loop, so the copy is removed before the next
        // picture. When copying fails there is nothing to delete.
        if (const auto copied = pigCopyToFile(record, library)) rmDeleteRecord(*copied);

        // Swapping works in place, so each direction gets fresh bytes. They are in native order,
        // so ToNative meets lengths and counts that read reversed: 2 becomes 0x02000000.
        for (const SwapDirection direction : {SwapDirection::ToForeign, SwapDirection::ToNative}) {
            Bytes swapped = hostile.picture;
            (void)pigSwapStream(swapped, direction);
        }
    }
}

}  // namespace
}  // namespace loom
