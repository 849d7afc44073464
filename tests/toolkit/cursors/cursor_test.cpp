/*
 * Checks how cursors are read, stored, counted, set and drawn. The records are mostly built from
 * one small image whose first eight pixels vary, so two patterns make two different cursors. In a
 * file each cursor has the same number in two tables, one for the full record and one for the
 * small one, and the tests read both counts together to see that they keep in step.
 */
#include "platform/controls/file_chooser.h"
#include "platform/drawing/dc.h"
#include "storage/groups/counted_items.h"
#include "storage/slots/header_record.h"
#include "support/alert_recorder.h"
#include "support/cur_file.h"
#include "support/test_course.h"
#include "support/window_fixture.h"
#include "toolkit/cursors/cursor_preview.h"
#include "toolkit/cursors/cursors.h"
#include "toolkit/cursors/custom_cursors.h"

namespace loom {
namespace {

constexpr size_t kPlaneSize = CurFile::kPlaneSize;

/// Clear but for the first eight pixels of the top row, which are white where `pattern` has a bit.
CursorImage imageWith(uint8_t pattern) {
    CursorImage image{{3, 20}, {32, 32}, 1, Bytes(kPlaneSize, 0xFF), Bytes(kPlaneSize, 0)};
    // A pixel is clear with AND 1 and image 0, black with both 0, and white with AND 0 and image
    // 1. So 0x0F gives four black pixels and then four white ones.
    image.andPlane[0] = 0;
    image.imagePlane[0] = pattern;
    return image;
}

Bytes recordWith(uint8_t pattern) { return cursCreateRecord(imageWith(pattern)); }

class CursorTest : public WindowFixture {
protected:
    // alerts and course are members, so they exist before this body runs and are destroyed only
    // after cursTerm.
    CursorTest() { cursInit(); }
    ~CursorTest() override { cursTerm(); }

    static std::pair<int, int> counts(CursorRef ref) {
        return {fgCountedItemRefCount(cursFileTableRecord(ref.file), ref.number),
                fgCountedItemRefCount(cursSmallTableRecord(ref.file), ref.number)};
    }

    AlertRecorder alerts;
    TestCourse course;
};

TEST(CursorFile, TakesOnlyWhatFits) {
    EXPECT_EQ(cursParseCurFile(CurFile().bytes()), recordWith(0x0F));
    // Each of these changes one field of the good file. The offset 0xFFFFFFF0 is 16 below the end
    // of the 32-bit range, so adding a larger size to it in 32 bits would wrap round.
    for (const CurFile& bad : {CurFile{.type = 1}, CurFile{.imageSize = 100}, CurFile{.imageSize = 1 << 30},
                               CurFile{.offset = 0xFFFFFFF0}, CurFile{.side = 48}, CurFile{.depth = 32}}) {
        EXPECT_FALSE(cursParseCurFile(bad.bytes()));
    }
}

TEST(CursorFile, SmallRecordKeepsTheMeaningOfPixels) {
    ByteWriter expected;
    // The small form takes the top left 16 by 16 unscaled. Its first plane has a bit for black,
    // which turns 0x0F into 0xF0, and its second a bit for each pixel that is not clear. The hot
    // spot (3, 20) is held to (3, 16); the last four bytes repeat it with y first.
    expected.point16({3, 16}).point16({16, 16}).i16(1).u8(0xF0).zeros(31).u8(0xFF).zeros(31).bytes(
        Bytes{0, 16, 0, 3});
    EXPECT_EQ(cursCreateSmallRecord(recordWith(0x0F)), expected.take());
}

TEST_F(CursorTest, IsCountedStoredAndDeletedOnlyWhenUnused) {
    const CursorRef ref = cursAddFromHandle(kCourseFile, recordWith(1));
    EXPECT_EQ(cursAddFromHandle(kCourseFile, recordWith(1)), ref);
    const IconId spot = course.attach(course.add(IconType::Interaction), AttachKind::HotSpot);
    cursSetIconCursor(spot, ref);
    // The icon uses the cursor, so it must stay. A count of 1 means stored but unused, and only
    // then does this call delete, as further down.
    cursDeleteIfUnused(ref);
    course.reopen();
    EXPECT_EQ(cursIconCursor(spot), ref);
    EXPECT_EQ(counts(ref), std::pair(2, 2));

    cursSetFromScript(CursorCode(51));
    EXPECT_TRUE(cursorImage(mouseCursor()));
    cursSetFromScript(CursorCode(20));
    EXPECT_EQ(mouseCursor(), standardCursor(StandardCursor::Arrow));

    cursClearIconCursor(spot);
    cursReleaseRef(ref);
    EXPECT_EQ(counts(ref), std::pair(1, 1));
    cursDeleteIfUnused(ref);
    EXPECT_TRUE(cursAvailable(kCourseFile).empty());
    EXPECT_FALSE(cursSmallTableRecord(kCourseFile));
}

TEST_F(CursorTest, CopyReusesAnEqualCursorAndAFailureLeavesNothing) {
    const FileIndex library = librarySlotFor(course.addLibrary("art.c6l"));
    const CursorRef first = cursAddFromHandle(kCourseFile, recordWith(1));
    const CursorRef second = cursAddFromHandle(kCourseFile, recordWith(2));
    EXPECT_EQ(cursCopyIconCursor(second, library), CursorCode(51));
    EXPECT_EQ(cursCopyIconCursor(second, library), CursorCode(51));
    EXPECT_EQ(counts(CursorRef::inFile(library, 1)), std::pair(3, 3));

    // A stray small item puts the two tables out of step.
    fgCountedItemAdd(cursSmallTableRecord(library), RecordType::SmallCursors, Bytes(78), 1);
    // Both records of a cursor need one number, but the next free ones are now 2 and 3, so the
    // copy fails. The zero counts below show that no small item stays behind as number 3.
    EXPECT_FALSE(cursCopyIconCursor(first, library));
    EXPECT_EQ(cursAddFromHandle(library, Bytes(12, 1)), CursorRef());
    EXPECT_EQ(alerts.take(), std::vector(2, Alert::CursorError));
    EXPECT_EQ(cursFileCursors(library).size(), 1u);
    EXPECT_EQ(counts(CursorRef::inFile(library, 3)), std::pair(0, 0));
}

TEST_F(CursorTest, IsLoadedFromTheChosenFile) {
    course.folder().write("pen.cur", asText(CurFile().bytes()));
    const auto previous = setFileChooserResponder([&](FileChooser& chooser, const FileChooserSpec&) {
        chooser.setName(course.folder().hostPath("pen.cur"));
        EXPECT_FALSE(chooser.itemSize(200).empty());
        chooser.accept();
    });
    const std::optional<FileRef> file = cursChooseCurFile();
    // Put back before the ASSERT, which would leave the test at once with the responder still
    // referring to its locals.
    setFileChooserResponder(previous);
    ASSERT_TRUE(file);
    EXPECT_EQ(cursReadCurFile(*file), recordWith(0x0F));
}

TEST_F(CursorTest, HidingIsCounted) {
    cursSetFromScript(CursorCode::Hand);
    for (int times = 0; times < 3; ++times) cursHideForRun();
    cursShowForRun();
    EXPECT_FALSE(mouseCursor());
    cursShowAll();
    EXPECT_EQ(mouseCursor(), cursBuiltInHandle(CursorCode::OwnHand));
    EXPECT_TRUE(cursorImage(mouseCursor()));
}

TEST_F(CursorTest, PreviewCentresTheVisiblePart) {
    const Color red = Color::rgb(255, 0, 0);
    // The visible part is 8 by 1, so it starts at x = (20 - 8) / 2 = 6 and y = (11 - 1) / 2 = 5.
    // Black covers 6 to 9, white 10 to 13, and red stays on both sides.
    const Bitmap picture({20, 11});
    picture.fill(red);
    cursDrawImage(OwnedDc(picture), imageWith(0x0F), picture.bounds());
    EXPECT_EQ(picture.colorAt({5, 5}), red);
    EXPECT_EQ(picture.colorAt({6, 5}), kBlack);
    EXPECT_EQ(picture.colorAt({13, 5}), kWhite);
    EXPECT_EQ(picture.colorAt({14, 5}), red);
}

}  // namespace
}  // namespace loom
