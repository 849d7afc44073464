/*
 * Checks that a link block, made of a code, words and values, survives packing to bytes and
 * unpacking, and that unpacking refuses damaged bytes. Blocks have a 24-byte header, then 16-byte
 * value slots, then the longer texts. The tests either send values through both directions or pack
 * a good block, change single bytes and unpack the result. Unpacking takes the session's icon,
 * because list text is evaluated there.
 */
#include "media/toolink/link_block.h"

#include <gtest/gtest.h>

#include "lang/values/conversion.h"
#include "lang/variables/user_variables.h"
#include "support/language_session.h"

namespace loom {
namespace {

class LinkBlocks : public testing::Test {
protected:
    Value list(std::string_view text) {
        return varEvaluateInitial(session.icon, text, InitialValueText::ConstantObject).valueOr({});
    }
    // A failed unpack yields an empty block, so callers must check the number of values before
    // indexing them.
    LinkBlock roundTrip(const LinkBlock& block) {
        const Result<Bytes, LinkStatus> bytes = packLinkBlock(block);
        EXPECT_TRUE(bytes);
        const Result<LinkBlock, LinkStatus> back = unpackLinkBlock(*bytes, session.icon);
        EXPECT_TRUE(back) << int(back.error());
        return back ? *back : LinkBlock();
    }
    // The test framework builds a new fixture for each test, so variables set in one session don't
    // reach another test.
    LanguageSession session;
};

TEST_F(LinkBlocks, ValuesTravelAndComeBack) {
    // Longer than 255, so a length cut to one byte would come back as 44.
    const std::string longText(300, 'q');
    const LinkBlock sent{31243,
                         {7, 8, 9},
                         {Value(12), Value(2.5), Value("short"), Value(longText), Value(),
                          Value(symIntern("Blue")), list("[1, \"two\", [#c:3]]"), list("point(4, 5)")}};
    const LinkBlock back = roundTrip(sent);
    EXPECT_EQ(back.code, 31243u);
    EXPECT_EQ(back.words, sent.words);
    ASSERT_EQ(back.values.size(), sent.values.size());
    EXPECT_EQ(back.values[0].integer(), 12);
    EXPECT_EQ(back.values[1].real(), 2.5);
    EXPECT_EQ(back.values[2].text(), "short");
    EXPECT_EQ(back.values[3].text(), longText);
    EXPECT_TRUE(back.values[4].isCleared());
    EXPECT_EQ(symName(back.values[5].symbol()), "Blue");
    EXPECT_EQ(valueToText(back.values[6]), valueToText(sent.values[6]));
    EXPECT_EQ(back.values[7].type(), ValueType::Point);
}

TEST_F(LinkBlocks, SizesFollowTheWireFormat) {
    // An empty request still reserves one slot; a text of seven characters lies in its slot.
    EXPECT_EQ(packLinkBlock({1, {}, {}})->size(), 40u);
    EXPECT_EQ(packLinkBlock({1, {}, {Value("1234567")}})->size(), 40u);
    // Eight characters and their terminator need 9 bytes, too many for the slot, so they follow
    // it: 24 + 16 + 9 = 49.
    EXPECT_EQ(packLinkBlock({1, {}, {Value("12345678")}})->size(), 49u);
    EXPECT_EQ(packLinkBlock({1, {}, {Value(VariableRef{})}}).error(), LinkStatus::BadParameter);
}

// A value slot is a value as the language keeps it: an integer and a real both begin at its byte 2.
TEST_F(LinkBlocks, NumbersLieInTheirSlotsFromByteTwo) {
    const size_t first = 24, second = 40, payload = 2;
    // Packed as zeros and then overwritten at bytes 26 and 42, so reading is checked apart from
    // how the packer writes numbers.
    Bytes block = *packLinkBlock({31000, {}, {Value(0), Value(0.0)}});
    ByteWriter(block).seek(first + payload).i32(42).seek(second + payload).f64(-2.25);
    const Result<LinkBlock, LinkStatus> read = unpackLinkBlock(block, session.icon);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->values[0].integer(), 42);
    EXPECT_EQ(read->values[1].real(), -2.25);
    const Bytes written = *packLinkBlock({31000, {}, {Value(7), Value(0.5)}});
    EXPECT_EQ(ByteReader(written).seek(first + payload).i32(), 7);
    EXPECT_EQ(ByteReader(written).seek(second + payload).f64(), 0.5);
}

TEST_F(LinkBlocks, MalformedBlocksAreRefused) {
    const Bytes good = *packLinkBlock({31000, {1, 2, 3}, {Value(std::string(20, 'x')), Value(list("[1]"))}});
    const size_t textSlot = 24, listSlot = 40, offsetField = 8, sizeField = 4;
    // Takes its bytes by value, so each case damages a fresh copy and the good block stays intact.
    const auto put32 = [](Bytes bytes, size_t at, uint32_t value) {
        ByteWriter(bytes).seek(at).u32(value);
        return bytes;
    };
    Bytes unterminated = good;
    // The text has 20 characters, so its offset plus 20 is the terminator.
    unterminated[ByteReader(good).seek(textSlot + offsetField).u32() + 20] = 'y';
    // The huge count guards against wrapping: in 32 bits, 0xFFFFFFFF slots of 16 bytes plus the
    // 24-byte header come to 8, which would pass a size check.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"too short", Bytes(good.begin(), good.begin() + 20)},
        {"size field differs", put32(good, sizeField, uint32_t(good.size() + 1))},
        {"cut short", Bytes(good.begin(), good.end() - 1)},
        {"count beyond the bytes", put32(good, 8, 1000)},
        {"huge count", put32(good, 8, 0xFFFFFFFF)},
        {"offset into the header", put32(good, textSlot + offsetField, 4)},
        {"offset past the end", put32(good, textSlot + offsetField, uint32_t(good.size()))},
        {"no terminator", unterminated},
        {"unknown storage", put32(good, textSlot, 0x0700)},
        {"unknown type", put32(good, listSlot, 0x0300)},
        {"length beyond the block", put32(good, textSlot + 4, 5000)},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(unpackLinkBlock(bytes, session.icon).error(), LinkStatus::BadBlock) << name;
}

TEST_F(LinkBlocks, ListsAreConstantsOnly) {
    session.run("x := 5");
    for (const char* text : {"[x]", "[Eval(\"x := 9\")]", "x := 9", "17"}) {
        // A text slot made into a list text: what it holds must not run.
        Bytes attack = *packLinkBlock({31000, {}, {Value(std::string(text) + std::string(10, ' '))}});
        // Byte 25 is the second byte of the first slot. The ten added spaces make each text too
        // long to lie in the slot.
        attack[25] = 19;
        EXPECT_EQ(unpackLinkBlock(attack, session.icon).error(), LinkStatus::BadBlock) << text;
    }
    // Two of the texts assign 9, so a 5 here shows that refusal came without running them.
    EXPECT_EQ(session.eval("x"), "5");
}

}  // namespace
}  // namespace loom
