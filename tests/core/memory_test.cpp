/*
 * Checks memory blocks that are reached through handles, and the checksum and compression of
 * bytes. The block tests resize, write, splice and release blocks and look at sizes, contents and
 * the number of moves. OwnedBlock holds a handle for the length of a scope, while tests of stale
 * handles and of release manage the handle themselves. A refused operation must leave the block as
 * it was.
 */
#include "core/memory.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/checksum.h"
#include "core/compression.h"

namespace loom {
namespace {

OwnedBlock blockOf(std::string_view text) { return OwnedBlock::copyOf(asBytes(text)); }

TEST(Memory, SizesKeepTheirLimits) {
    const OwnedBlock block(memAlloc(0));
    EXPECT_EQ(block.size(), 8u);
    EXPECT_EQ(OwnedBlock(memNewFromData({})).size(), 1u);

    EXPECT_TRUE(memResize(block.handle(), kSmallBlockLimit));
    EXPECT_FALSE(memResize(block.handle(), kSmallBlockLimit + 1));
    EXPECT_FALSE(memResizeLarge(block.handle(), size_t(-1)));
    EXPECT_EQ(block.size(), kSmallBlockLimit);

    const Bytes sixteen(16, 7);
    // 65520 + 16 would be 65536, one more than fits; starting one byte earlier ends at exactly
    // 65535 and makes the block grow to it.
    EXPECT_FALSE(memWriteAt(block.handle(), sixteen, 65520));
    EXPECT_TRUE(memWriteAt(block.handle(), sixteen, 65519));
    EXPECT_EQ(block.size(), 65535u);
}

TEST(Memory, BytesThatComeBackAreZero) {
    const OwnedBlock block = blockOf("0123456789ABCDEF");
    ASSERT_TRUE(memResize(block.handle(), 3));
    ASSERT_TRUE(memResizeLarge(block.handle(), 10));
    // The block had shrunk to 3 bytes, yet bytes 3 to 7 return with their old text, and zeros
    // begin only at offset 8. Do not count on zeros right from the smaller size.
    EXPECT_EQ(asText(block.bytes()), std::string_view("01234567\0\0", 10));
}

TEST(Memory, AGrowingBlockMovesAFewTimesAndIsHandedOverWhole) {
    // Growth as a stream's: to the end of each write and a step beyond.
    const auto grow = [](MemHandle block, size_t upTo) {
        for (size_t end = memSize(block); end < upTo; end += 4096)
            if (!memResizeLarge(block, end + 4096 + 1024)) return false;
        return true;
    };
    OwnedBlock block(memAlloc(512));
    // The move count runs on across blocks, so only differences mean anything.
    size_t before = memMoveCount();
    ASSERT_TRUE(grow(block.handle(), 4'000'000));
    EXPECT_LT(memMoveCount() - before, 40u) << "about a thousand growths";
    EXPECT_TRUE(std::ranges::all_of(block.bytes(), [](uint8_t byte) { return byte == 0; }));

    // A block that is told how far it will grow makes room for that at its next move.
    OwnedBlock told(memAlloc(512));
    // The last growth asks for 1,005,056 bytes, which is within the announced size, so a single
    // move is enough.
    memExpect(told.handle(), 1'010'000);
    before = memMoveCount();
    ASSERT_TRUE(grow(told.handle(), 1'000'000));
    EXPECT_EQ(memMoveCount() - before, 1u);
    const size_t size = told.size();
    told.bytes()[size - 1] = 9;

    // Taken before the release, to show afterwards that the very same buffer was handed over.
    const uint8_t* const data = told.bytes().data();
    const Bytes bytes = memRelease(told.release());
    EXPECT_EQ(bytes.data(), data) << "not copied";
    EXPECT_EQ(bytes.size(), size);
    EXPECT_EQ(bytes.back(), 9);
    EXPECT_TRUE(memRelease(MemHandle()).empty());
}

TEST(Memory, AStaleHandleDoesNotReachTheNextBlock) {
    const MemHandle stale = memAlloc(16);
    memFree(stale);
    const OwnedBlock next = blockOf("kept");
    EXPECT_EQ(memSize(stale), 0u);
    EXPECT_FALSE(memResize(stale, 32));
    // Freeing a stale handle again must not free the block allocated since.
    memFree(stale);
    EXPECT_EQ(asText(next.bytes()), "kept");
}

TEST(Memory, ComparesUnsignedBytesAndThenLengths) {
    EXPECT_EQ(memCompare({}, {}), 0);
    // A null handle sorts before a block made from empty text.
    EXPECT_EQ(memCompare({}, blockOf("").handle()), -1);
    EXPECT_EQ(memCompare(blockOf("ab").handle(), blockOf("abc").handle()), -1);
    // As unsigned bytes 0xE9 is 233 and 'z' is 122; signed, 0xE9 would be negative and come first.
    EXPECT_EQ(memCompare(blockOf("\xE9").handle(), blockOf("z").handle()), 1);
}

TEST(Memory, SplicesEvenItsOwnBytes) {
    const OwnedBlock block = blockOf("0123456789");
    // The inserted "56789" lies in the block that is being changed. It replaces "234", and the
    // result, 7, is the offset just after it.
    EXPECT_EQ(memSplice(block.handle(), 2, 3, block.bytes().last(5)), 7u);
    EXPECT_EQ(asText(block.bytes()), "015678956789");
    // The block has 12 bytes now, so removing 3 from offset 10 would run past its end.
    EXPECT_FALSE(memSplice(block.handle(), 10, 3, {}));
}

TEST(Memory, TheBudgetStaysWithin32Bits) {
    memAdjustBudget(INT64_MAX);
    EXPECT_EQ(memBudget(), INT32_MAX);
    memAdjustBudget(INT64_MIN);
    EXPECT_EQ(memBudget(), 0);
    // The budget is shared by the whole program and stands at 0 here, so it has to be set up
    // again.
    memInitBudget();
    EXPECT_GT(memBudget(), 0);
    EXPECT_TRUE(memTooLarge(-1));
    EXPECT_FALSE(memTooLarge(0));
}

TEST(Checksum, LeavesOutTheLastWord) {
    // The second word, 0x5000, leaves no trace in the sum.
    EXPECT_EQ(checksumDwords(ByteWriter().u32(0x100).u32(0x5000).take()), 0x108u);
}

TEST(Compression, TakesOnlyAWholeStreamOfTheExpectedSize) {
    const Bytes data(5000, 'x');
    const Bytes packed = packDeflate(data).valueOr({});
    EXPECT_LT(packed.size(), 100u);
    EXPECT_EQ(unpackInflate(PackMethod::Deflate, packed, data.size()).valueOr({}), data);

    // The size must match exactly: one byte less fails just as one byte more does.
    for (const size_t wrongSize : {data.size() - 1, data.size() + 1, size_t(INT32_MAX)}) {
        EXPECT_EQ(unpackInflate(PackMethod::Deflate, packed, wrongSize).error(), Error::DamagedFile);
    }
    EXPECT_EQ(unpackInflate(PackMethod::None, packed, data.size()).error(), Error::DamagedFile);
    const ByteView cut = ByteView(packed).first(packed.size() - 1);
    EXPECT_EQ(unpackInflate(PackMethod::Deflate, cut, data.size()).error(), Error::DamagedFile);
}

}  // namespace
}  // namespace loom
