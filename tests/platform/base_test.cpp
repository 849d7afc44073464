/*
 * Tests the base helpers: byte blocks are read and written within their bounds, handles go stale
 * once erased, and arithmetic has a defined result at its extremes.
 */
#include <gtest/gtest.h>

#include "platform/base/arithmetic.h"
#include "platform/base/bytes.h"
#include "platform/base/handle.h"

namespace loom {
namespace {

TEST(Bytes, FieldsAreLittleEndianAndComeBack) {
    ByteWriter out;
    // The fields take 2 + 4 + 4 + 3 = 13 bytes and padTo(2) adds one zero. fixedText keeps three
    // letters, as its fourth byte is the closing zero.
    out.u16(0x0102).i32(-2).fixedText("abcdef", 4).text("xy").padTo(2);
    EXPECT_EQ(copyOf(out.view()), (Bytes{2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 0, 'x', 'y', 0, 0}));

    ByteReader in(out.view());
    EXPECT_EQ(in.u16(), 0x0102);
    EXPECT_EQ(in.i32(), -2);
    EXPECT_EQ(in.fixedText(4), "abc");
    EXPECT_EQ(in.text(), "xy");
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(ByteReader(out.view(), ByteOrder::Big).u16(), 0x0201);
}

TEST(Bytes, NothingIsReadOrWrittenOutsideTheBlock) {
    Bytes block{1, 2, 3};
    ByteReader in(block);
    EXPECT_EQ(in.u32(), 0u);
    EXPECT_EQ(in.u8(), 0) << "a failed reader stays failed";
    EXPECT_FALSE(in.ok());
    EXPECT_EQ(ByteReader(block).text(), "");
    // 1 + size_t(-1) wraps to 0, so a plain sum would seem to lie inside the block.
    EXPECT_FALSE(readAt(block, 1).skip(size_t(-1)).ok());
    EXPECT_FALSE(writeAt(block, 2).u16(0xFFFF).ok());
    EXPECT_EQ(block, (Bytes{1, 2, 3}));
}

TEST(HandleTable, AStaleHandleFindsNothingWhenItsSlotIsUsedAgain) {
    using Thing = Handle<struct ThingTag>;
    HandleTable<Thing, int> table;
    const Thing first = table.emplace(1);
    EXPECT_EQ(table.find(Thing()), nullptr);
    EXPECT_TRUE(table.erase(first));
    const Thing second = table.emplace(2);
    EXPECT_EQ(table.find(first), nullptr);
    EXPECT_EQ(*table.find(second), 2);
}

TEST(Arithmetic, ExtremesAreDefined) {
    EXPECT_EQ(wrapNegate(INT32_MIN), INT32_MIN);
    // 4294967298 is 2^32 + 2, of which the low 32 bits remain.
    EXPECT_EQ(truncateReal(4294967298.9), 2);
    EXPECT_EQ(truncateReal(1e300), 0);
    // -2.5 is rounded away from zero.
    EXPECT_EQ(mulDiv(-5, 1, 2), -3);
    EXPECT_EQ(mulDiv(5, 1, -2), -3);
    EXPECT_EQ(mulDiv(INT32_MAX, INT32_MAX, 1), INT32_MAX);
}

}  // namespace
}  // namespace loom
