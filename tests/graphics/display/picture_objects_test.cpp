/*
 * Turns pictures into display objects with pigToObjects and back into pictures with objToPig, and
 * compares what went in with what came out. Some tests build the picture record by record with
 * PigWriter to reach limits and damaged input. Where bitmaps are kept in records of a course file,
 * a TestCourse has to exist first and the file index must name an open file. A failed reading has
 * to leave the target list untouched.
 */
#include "graphics/display/picture_objects.h"

#include <gtest/gtest.h>

#include "graphics/display/group_object.h"
#include "graphics/display/kept_objects.h"
#include "graphics/display/shape_objects.h"
#include "graphics/picture/pig_draw.h"
#include "graphics/picture/pig_records.h"
#include "support/sample_picture.h"
#include "support/test_course.h"

namespace loom {
namespace {

using Op = PigOpcode;

// A failure is only noted here, because an ASSERT cannot be used in a function that returns a
// value. The list is returned even then.
DisplayList objectsOf(ByteView picture, FileIndex file = FileIndex::None, std::optional<Point> place = {}) {
    DisplayList list;
    EXPECT_EQ(pigToObjects(picture, file, list, {}, place), PigError::None);
    return list;
}

TEST(PictureObjects, EveryShapeAndAttributeSurvivesStoring) {
    const GraphicStyle fancy{.mode = DrawMode::Erase,
                             .fillColor = kSampleRed,
                             .fillBackground = kSampleBlue,
                             .fillPattern = kCheckerPattern,
                             .penSize = {4, 6},
                             .penColor = Color::hex(0x123456),
                             .penBackground = Color::hex(0x654321),
                             .penPattern = {1, 2, 3, 4, 5, 6, 7, 8}};
    GraphicStyle closed = fancy;
    // The same triangle is stored once with this flag and once without, with a rectangle between
    // them, so a flag carried over to a later shape would be noticed.
    closed.shapeFlags |= ShapeFlag::Closed;
    // The bounds end one past the largest point: x reaches 10 and y reaches 20, which makes 11 and
    // 21.
    const PolygonShape triangle{{-10, 0, 11, 21}, {{-10, 20}, {0, 0}, {10, 20}}};
    // The order matters, since neighbours differ in style. The plain third line, for example,
    // follows two with arrows and must not inherit them.
    const std::pair<PigShape, GraphicStyle> drawings[] = {
        {LineShape{{9, 1}, {1, 9}}, {.mode = DrawMode::Inverse, .arrows = Arrows::Both}},
        {LineShape{{1, 5}, {90, 5}}, {.straightLine = true, .arrows = Arrows::AtStart, .penSize = {3, 3}}},
        {LineShape{{1, 1}, {2, 2}}, {}},
        {triangle, closed},
        {RectShape{{1, 2, 30, 40}}, fancy},
        {triangle, fancy},
        {OvalShape{{-5, -6, 7, 8}}, {.mode = DrawMode::Transparent, .fillOn = false}},
        {RoundRectShape{{0, 0, 50, 60}, {14, 22}}, {.mode = DrawMode(9), .penOn = false, .penSize = {}}},
        {ArcShape{{0, 0, 40, 40}, {40, 20}, {0, 20}}, fancy},
        {ArcShape{{0, 0, 40, 40}, {20, 0}, {20, 40}, true}, {.mode = DrawMode::Matted}},
    };
    DisplayList list;
    for (const auto& [shape, style] : drawings) list.append(makeShapeObject(shape, style));

    const DisplayList back = objectsOf(*objToPig(list, FileIndex::None));
    // The loop below indexes drawings by the size of the result, so a wrong count has to end the
    // test here.
    ASSERT_EQ(back.size(), std::size(drawings));
    for (size_t i = 0; i < back.size(); ++i) {
        const auto& object = dynamic_cast<ShapeObject&>(back[i]);
        EXPECT_TRUE(object.shape() == drawings[i].first) << i;
        EXPECT_TRUE(object.style == drawings[i].second) << i;
    }
}

TEST(PictureObjects, WhatCannotBeEditedComesBackUnchanged) {
    const TestCourse course;
    const Bytes picture = samplePicture(kCourseFile);
    const Bitmap before = pigToBitmap(picture, kCourseFile);
    const DisplayList list = objectsOf(picture, kCourseFile);
    // The records behind the picture's bitmaps are freed once it has been drawn and read. What
    // follows works only if the objects hold the images themselves.
    ASSERT_EQ(pigFreeReferences(picture, kCourseFile), PigError::None);

    Bytes again = *objToPig(list, kCourseFile, EncodeOption::BitmapsInRecords);
    // The new picture gets the bounds of the old one so that both are drawn at the same size and
    // their pixels can be compared one by one.
    pigSetBounds(again, pigGetBounds(picture));
    EXPECT_TRUE(std::ranges::equal(pigToBitmap(again, kCourseFile).pixels(), before.pixels()));
    EXPECT_EQ(std::ranges::count(opcodesOf(again), Op::BitmapInRecord), 1);
    constexpr size_t kOleAndSpriteSize = 14 + 3 + 46 + 6;
    // The last 14 + 3 + 46 + 6 = 69 bytes must be carried through byte for byte.
    EXPECT_EQ(copyOf(ByteView(again).last(kOleAndSpriteSize)),
              copyOf(ByteView(picture).last(kOleAndSpriteSize)));

    const Bytes clip = *objToPig(list, kCourseFile, kEncodeForClipboard);
    // A clipboard picture is read and written again without a file, so its bitmaps cannot depend
    // on records of the course.
    EXPECT_EQ(*objToPig(objectsOf(clip), FileIndex::None), clip);
}

TEST(PictureObjects, ABitmapComesWithItsColoursAndKeepsItsSourceAsCrop) {
    Dib deep;
    deep.header = {.width = 4, .height = 4, .bitCount = 24};
    // Four pixels of 24 bits fill 12 bytes, already a multiple of four, so a row has no padding.
    // There is no colour table at this depth.
    deep.bits.assign(dibRowSize(4, 24) * 4, 0x80);
    const struct {
        Dib image;
        bool withColorTable;
        PigError expected;
    } cases[] = {
        {ringDib(8), true, PigError::None},
        {ringDib(8), false, PigError::Damaged},
        {deep, false, PigError::None},
    };
    const Rect source{1, 1, 3, 3};
    for (const auto& each : cases) {
        PigWriter writer;
        ASSERT_EQ(writer.write(PigBitmap{each.image, {}, source, {10, 10, 12, 12}}), PigError::None);
        PigWriter stripped;
        (void)pigParse(writer.finish(), [&](const PigRecord& record) {
            // The record at offset 0 is not copied, as the second writer begins its own picture.
            // The colour table is dropped where the case asks for it: an 8-bit image is damaged
            // without one, a 24-bit image does not need it.
            if (record.offset != 0 && (each.withColorTable || record.opcode != Op::ColorTable))
                stripped.writeRecord(record);
            return PigError::None;
        });
        DisplayList list;
        EXPECT_EQ(pigToObjects(stripped.finish(), FileIndex::None, list), each.expected);
        if (failed(each.expected)) {
            EXPECT_EQ(list.size(), 0u);
            continue;
        }
        // The size is checked first, because an empty list has no element 0 to take the address
        // of.
        const auto* bitmap = list.size() == 1 ? dynamic_cast<const BitmapObject*>(&list[0]) : nullptr;
        ASSERT_TRUE(bitmap);
        // The source covers 2 by 2 pixels. It is kept as a crop beside the image and not cut out
        // of it.
        EXPECT_EQ(bitmap->source(), source);
        EXPECT_EQ(bitmap->bounds(), (Rect{10, 10, 12, 12}));
        EXPECT_EQ(bitmap->image().colors, each.image.colors);
    }
}

TEST(PictureObjects, TheSelectionIsStoredWithAllMembersOfItsGroups) {
    DisplayList list;
    list.add<OvalObject>(OvalShape{{0, 0, 500, 500}}, kPictureDefaultStyle);
    auto& group = list.add<GroupObject>();
    group.members()->add<RectObject>(RectShape{{5, 5, 9, 9}}, kPictureDefaultStyle);
    // Clearing the flags keeps this member out of the picture: one Rectangle is expected from two
    // members. The other is stored although it is not selected itself, because its group is.
    group.members()->add<RectObject>(RectShape{{6, 6, 8, 8}}, kPictureDefaultStyle).flags = {};
    group.updateBounds();
    group.flags |= ObjectFlag::Selected;
    const GraphicStyle arrow{.mode = DrawMode::Matted, .straightLine = true, .arrows = Arrows::AtEnd};
    list.add<LineObject>(LineShape{{0, 0}, {9, 0}}, arrow).flags |= ObjectFlag::Selected;

    // The oval is not selected and leaves no trace. The line's attributes are switched on before
    // it and off after it in reverse order, while the rectangle in the default style needs no such
    // records.
    EXPECT_EQ(opcodesOf(*objToPig(list, FileIndex::None, EncodeOption::SelectedOnly)),
              (std::vector{Op::GroupBegin, Op::Rectangle, Op::GroupEnd, Op::StraightLineOn, Op::Arrows,
                           Op::Line, Op::ArrowsOff, Op::StraightLineOff}));
    EXPECT_EQ(objToPig({}, FileIndex::None)->size(), kPigHeaderSize);
}

TEST(PictureObjects, ABitmapThatCannotBeStoredFailsTheWholePicture) {
    const TestCourse course;
    const DisplayList list = objectsOf(samplePicture());
    // One bitmap that finds no file for its record makes the result empty, rather than a picture
    // that lacks it.
    EXPECT_FALSE(objToPig(list, kLastFile, EncodeOption::BitmapsInRecords)) << "that file is not open";
}

TEST(PictureObjects, PlacedObjectsArriveSelectedInGroupsOfLimitedDepth) {
    PigWriter writer;
    // Groups nested deeper than 20 are not made, but what they contain still arrives.
    for (int i = 0; i < 25; ++i) writer.beginGroup();
    writer.write(RectShape{{10, 10, 20, 30}});
    const DisplayList list = objectsOf(writer.finish(), FileIndex::None, Point{100, 50});

    int groups = 0;
    dispForEachOfKind<GroupObject>(list, [&](GroupObject&) { ++groups; });
    EXPECT_EQ(groups, 20);
    dispForEachOfKind<DisplayObject>(list, [](DisplayObject& object) {
        // The rectangle, 10 by 20, moves with its top left corner to (100, 50). The groups hold
        // nothing else, so their bounds are the same.
        EXPECT_EQ(object.bounds(), (Rect{100, 50, 110, 70}));
        EXPECT_TRUE(object.isSelected() && object.isShown() && object.layers == ScreenLayer::Middle);
    });
}

TEST(PictureObjects, AFailureInsideAGroupLeavesTheListAsItWas) {
    // The colour table that a bitmap is read with counts as one, once.
    const auto polygons = [](int count, int bitmaps = 0) {
        PigWriter writer;
        writer.beginGroup();
        for (int i = 0; i < bitmaps; ++i) (void)writeRing(writer, 4, {0, 0, 4, 4});
        for (int i = 0; i < count; ++i) writer.write(PolygonShape{{0, 0, 2, 2}, {{0, 0}, {1, 1}}});
        return writer.finish();
    };
    DisplayList list = objectsOf(polygons(2001));
    // One polygon more than the picture above is too many. The list keeps the single group it had,
    // though the failure comes when the new group is already partly read.
    EXPECT_EQ(pigToObjects(polygons(2002), FileIndex::None, list), PigError::TooManyObjects);
    EXPECT_EQ(list.size(), 1u);
    // 1998 polygons, 2 bitmaps and one colour table make 2001, the most that passed above. One
    // more polygon fails.
    list = objectsOf(polygons(1998, 2));
    EXPECT_EQ(pigToObjects(polygons(1999, 2), FileIndex::None, list), PigError::TooManyObjects);
    EXPECT_EQ(list.size(), 1u);
}

}  // namespace
}  // namespace loom
