/*
 * Checks groups, which keep small numbered items in one record, and what builds on them: strings,
 * points, rectangles and items with a use count. Chunk lists, which spread data over several
 * records, and tables of offsets in memory follow. The Groups tests work in the file that SetUp
 * opens, while the OffsetTable tests need only a block of bytes.
 */
#include "record_test.h"
#include "storage/groups/chunk_list.h"
#include "storage/groups/counted_items.h"
#include "storage/groups/file_group.h"
#include "storage/groups/offset_table.h"
#include "support/file_faults.h"

namespace loom {
namespace {

class Groups : public RecordTest {
protected:
    static constexpr RecordType kType = RecordType::Cursors;

    void SetUp() override { ASSERT_EQ(open("own"), Error::None); }

    const RecordId group = id(2);
};

TEST_F(Groups, AGroupComesWithItsFirstItemAndGoesWithItsLast) {
    ASSERT_EQ(fg_put_str(group, kType, 7, "hi"), Error::None);
    // Item 7 has size 3, which counts the string's closing zero.
    EXPECT_EQ(*rmCopyRecord(group), (Bytes{7, 0, 3, 0, 'h', 'i', 0, 0, 0, 0}));
    // A replacement may not be longer than the item. A shorter one overwrites only the front, so
    // "H" turns "hi" into "Hi".
    EXPECT_EQ(fg_replace_item(group, 7, asBytes("longer")), Error::InvalidArgument);
    EXPECT_EQ(fg_replace_item(group, 7, asBytes("H")), Error::None);
    EXPECT_EQ(fg_get_str(group, 7), "Hi");
    ASSERT_EQ(fg_put_str(group, kType, 7, ""), Error::None);
    EXPECT_FALSE(rmRecordExists(group));
}

TEST_F(Groups, PointsAndRectanglesKeepToSixteenBits) {
    ASSERT_EQ(fgPutPoint(group, kType, 2, {-32768, 32767}), Error::None);
    EXPECT_EQ(fgPutPoint(group, kType, 2, {32768, 0}), Error::InvalidArgument);
    // The refused put has left the earlier point in place.
    EXPECT_EQ(fg_get_item(group, 2), (Bytes{0x00, 0x80, 0xFF, 0x7F}));
    // The item has 4 bytes, too few for the four 16-bit values of a rectangle.
    EXPECT_EQ(fgGetRect(group, 2), std::nullopt);

    ASSERT_EQ(fgPutRect(group, kType, 3, {-1, 2, 300, 400}), Error::None);
    EXPECT_EQ(fgPutRect(group, kType, 3, {0, 0, 0, -32769}), Error::InvalidArgument);
    EXPECT_EQ(fgGetRect(group, 3), (Rect{-1, 2, 300, 400}));
}

TEST_F(Groups, CountedItemsAreSharedUntilTheirLastUse) {
    EXPECT_EQ(fgCountedItemAdd(group, kType, asBytes("arrow"), 1), 1);
    EXPECT_EQ(fgCountedItemAdd(group, kType, asBytes("hand"), 2), 2);
    EXPECT_EQ(fgCountedItemFindEqual(group, asBytes("hand")), 2);
    // 0 means not found, as item numbers start at 1. "arr" is only the beginning of "arrow" and
    // does not count as equal.
    EXPECT_EQ(fgCountedItemFindEqual(group, asBytes("arr")), 0);
    // "arrow" loses its only use and vanishes, so "beam" gets number 1 below. "hand" goes from two
    // uses to one and stays.
    EXPECT_TRUE(fgCountedItemAddRef(group, 1, -1));
    EXPECT_TRUE(fgCountedItemAddRef(group, 2, -1));
    EXPECT_EQ(fgCountedItemAdd(group, kType, asBytes("beam"), 1), 1);
    EXPECT_EQ(fgCountedItemWrite(group, 2, asBytes("handle")), Error::InvalidArgument);

    FileFaults faults;
    faults.failAt(1);
    EXPECT_EQ(fgCountedItemReplace(group, kType, 2, asBytes("handle")), Error::DiskFull);
    EXPECT_EQ(asText(fgCountedItemData(group, 2)), "hand");
    EXPECT_EQ(fgCountedItemReplace(group, kType, 2, asBytes("handle")), Error::None);
    EXPECT_EQ(fgCountedItemRefCount(group, 2), 1);
}

TEST_F(Groups, ChunksJoinToTheirDataAndAFailureLeavesNone) {
    const Bytes data = noiseBytes(100000, 1);
    const ChunkList list = *chunkListFromData(kCourseFile, RecordType::SoundData, data, 32768);
    // 100000 is three chunks of 32768 and a rest of 1696. Chunks are counted from 1.
    EXPECT_EQ(chunkSize(list, 4), 1696u);
    EXPECT_EQ(*chunkListJoin(*chunkListFromBytes(kCourseFile, chunkListToBytes(list))), data);

    FileFaults faults;
    faults.failAt(3);
    EXPECT_EQ(chunkListCopy(list, kCourseFile).error(), Error::DiskFull);
    // The third change fails during the copy, and the count is still that of the original's four
    // chunks, so the copies already made are gone.
    EXPECT_EQ(rmRecordCount(kCourseFile), 4u);

    const Bytes words{5, 0, 0, 0, 9, 0, 0, 0};
    EXPECT_EQ(chunkListChecksum(*chunkListFromData(kCourseFile, RecordType::SoundData, words, 8)), 5u);
}

TEST(OffsetTable, EntriesArePaddedAndTheLaterOnesMove) {
    Bytes block = *blockNewU16Offsets(2, 2, 4);
    ASSERT_TRUE(blockSetU16Entry(block, 1, Bytes{7, 8, 9}));
    ASSERT_TRUE(blockSetU16Entry(block, 0, Bytes{1}));
    // Two entries have three offsets, the last being the end of the block. Entry 0 runs from 6 to
    // 8 with its one byte padded to two, and entry 1 from 8 to 12 with three padded to four.
    EXPECT_EQ(block, (Bytes{6, 0, 8, 0, 12, 0, 1, 0, 7, 8, 9, 0}));
    EXPECT_FALSE(blockSetU16Entry(block, 0, Bytes(kMaxU16BlockSize)));
    EXPECT_FALSE(blockSetU16Entry(block, 2, {}));
    EXPECT_FALSE(blockNewU16Offsets(256, 256, 256));
}

TEST(OffsetTable, OffsetsThatLeadAstrayAreNotFollowed) {
    for (const int32_t offset : {-1, 0, 1000, INT32_MAX}) {
        Bytes block = *blockNewI32Offsets(2, 2, 4);
        // The second offset is both the end of entry 0 and the start of entry 1, so neither can be
        // read once it is wrong.
        writeAt(block, 4).i32(offset);
        const Bytes before = block;
        EXPECT_FALSE(blockSetI32Entry(block, 0, Bytes{1, 2}));
        EXPECT_EQ(block, before);
        EXPECT_TRUE(blockCopyI32Entry(block, 0).empty());
        EXPECT_TRUE(blockCopyI32Entry(block, 1).empty());
    }
}

}  // namespace
}  // namespace loom
