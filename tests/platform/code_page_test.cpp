/*
 * Tests the conversion of the program's one-byte text to and from UTF-8, UTF-16 and host text, its
 * Shift-JIS mode, and its upper case and sort order.
 */
#include "platform/text/code_page.h"

#include <gtest/gtest.h>

#include "platform/base/scope.h"

namespace loom {
namespace {

TEST(CodePage, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all += char(byte);
    EXPECT_EQ(fromUtf8Exact(toUtf8(all)), all);
    EXPECT_EQ(fromUtf16(toUtf16(all)), all);
    EXPECT_EQ(toUtf8("\x80\xE9"), "€é");
}

TEST(CodePage, WhatItLacksBecomesAQuestionMark) {
    // The emoji is four bytes in UTF-8 and two units in UTF-16, yet gives one question mark.
    EXPECT_EQ(fromUtf8("a课😀b"), "a??b");
    EXPECT_EQ(fromUtf8("cut\xC3"), "cut?");
    EXPECT_EQ(fromUtf8Exact("课"), std::nullopt);
    // An overlong form of "/", which is invalid UTF-8.
    EXPECT_EQ(fromUtf8Exact("\xC0\xAF"), std::nullopt);
}

TEST(CodePage, DoubleByteModeIsShiftJis) {
    setDoubleByteMode(true);
    // The mode outlives the test unless it is reset.
    const ScopeExit reset([] { setDoubleByteMode(false); });
    // The second byte of 表 is 0x5C, a backslash in ASCII. Likewise the 0x61 below is half a
    // character and must not become "A".
    EXPECT_EQ(fromUtf8("aあ表"), "a\x82\xA0\x95\x5C");
    EXPECT_EQ(toUtf8("a\x82\xA0\x95\x5C"), "aあ表");
    EXPECT_EQ(textToUpper("a\x83\x61"), "A\x83\x61");
    EXPECT_EQ(charSizeAt("\x82"), 1u);
}

TEST(CodePage, LineEndsChangeAtTheEdge) {
    EXPECT_EQ(toHostText("a\r\nb\rc\n"), "a\nb\nc\n");
    EXPECT_EQ(fromHostText("é\n", LineEnd::CrLf), "\xE9\r\n");
}

TEST(CodePage, CaseAndOrderKnowAccents) {
    EXPECT_EQ(textToUpper(fromUtf8("éÿœß÷")), fromUtf8("ÉŸŒß÷"));
    const char* const ordered[] = {"",  "!",    "1",     "a",   "A",    "á", "ab",
                                   "B", "coop", "co-op", "cop", "Über", "z"};
    for (size_t i = 1; i < std::size(ordered); ++i) {
        EXPECT_EQ(collate(fromUtf8(ordered[i - 1]), fromUtf8(ordered[i])), -1) << ordered[i];
        EXPECT_EQ(collate(fromUtf8(ordered[i]), fromUtf8(ordered[i - 1])), 1) << ordered[i];
    }
    EXPECT_EQ(collateNoCase("\xC9", "\xE9"), 0);
}

}  // namespace
}  // namespace loom
