/*
 * Checks how text is broken into lines and how those lines are placed, measured and scrolled. The
 * default style's fixed pitch lets widths and positions be given in columns, and linesOf shows the
 * result with a bar between lines. A layout is asked for after changes, and the tests also check
 * which changes make the old lines stale. The scrolling tests measure the line height before a
 * scroll bar fixes the height of the box.
 */
#include "platform/base/scope.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/message.h"
#include "support/locale_scope.h"
#include "text/layout/line_breaks.h"
#include "text/layout/paragraph_info.h"
#include "text/layout/text_scrolling.h"
#include "text/packing/packed_text.h"
#include "text/text_fixture.h"
#include "toolkit/controls/drawn_scroll_bar.h"

namespace loom {
namespace {

using TextLines = TextFixture;

// Lines are six columns wide. Blanks at a line's end may hang over the edge, as in "abcdef   ",
// while a word too long for the line is cut at the edge. A return at the end of the text leaves an
// empty last line.
TEST_F(TextLines, BreakAtBlanksAndElseAtTheEdge) {
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"ab\r", "ab\r|"},
                                                         {"\r\rab", "\r|\r|ab"},
                                                         {"abc def gh", "abc |def gh"},
                                                         {"abcdef   b", "abcdef   |b"},
                                                         {"abcdef  \rb", "abcdef  \r|b"},
                                                         {"abcdefghijklm", "abcdef|ghijkl|m"},
                                                         {"a\tb c d", "a\tb c |d"}};
    for (const auto& [characters, lines] : cases) EXPECT_EQ(linesOf(*make(characters, 6)), lines);
    // Even with no room at all, a line takes one character, so that breaking goes on to the end.
    EXPECT_EQ(linesOf(*make("a\tb", 0)), "a|\t|b");
}

TEST_F(TextLines, AMovedFrameShiftsTheLinesAndANarrowerOneBreaksThemAgain) {
    const OwnedText text = make("abc def gh", 6);
    EXPECT_EQ(linesOf(*text), "abc |def gh");
    const TextLine second = text->lines[1];
    // The size is unchanged, so the breaks stay and the lines just shift by the same 10 and 20.
    textObjMoveFrame(*text, text->frameRect.moved({10, 20}));
    EXPECT_EQ(linesOf(*text), "abc |def gh");
    EXPECT_EQ(std::pair(text->lines[1].left, text->lines[1].top),
              std::pair(second.left + 10, second.top + 20));
    // Heights above or below the text give the first or last line.
    EXPECT_EQ(textObjLineAtY(*text, -500), 0);
    EXPECT_EQ(textObjLineAtY(*text, 5000), 1);

    Rect narrower = text->textRect;
    narrower.right -= columns(3);
    textObjSetTextRect(*text, narrower);
    EXPECT_EQ(linesOf(*text), "abc |def gh") << "by itself the box makes nothing stale";
    Rect frame = text->frameRect;
    frame.right -= columns(3);
    // The narrower frame leaves three columns and makes the lines stale, so "def gh" is broken in
    // two.
    textObjMoveFrame(*text, frame);
    EXPECT_EQ(linesOf(*text), "abc |def |gh");
    // Ranges are cut to the text: -4..2 is read as 0..2 and 8..40 as 8..10.
    EXPECT_EQ(textObjGetText(*text, {-4, 2}), "ab");
    EXPECT_EQ(textObjGetText(*text, {8, 40}), "gh");
}

TEST_F(TextLines, AFirstLineIndentStaysWithinTheParagraph) {
    const OwnedText text = make("abc def gh", 20);
    textObjSetLeftMargin(select(*text, 0, 10), text->textRect.left + 20);
    const auto indentFor = [&](int indent) {
        textObjSetFirstIndent(*text, indent);
        textObjRuns(*text);
        return textObjParaInfo(*text, 0);
    };
    EXPECT_EQ(indentFor(-30).left, text->textRect.left + 20);
    // The paragraph begins 20 pixels into the box, so a hanging first line can reach back by 20 at
    // most: -30 becomes -20.
    for (const auto& [indent, bounded] : {std::pair{-30, -20}, {-20, -20}, {10, 10}})
        EXPECT_EQ(indentFor(indent).firstIndent, bounded) << indent;
    const ParaInfo wide = indentFor(5000);
    // At the other end the indent has to leave the first line its least width.
    EXPECT_EQ(wide.firstIndent, wide.right - wide.left - kMinLineWidth);
}

TEST_F(TextLines, TabsGoToTheirStops) {
    const OwnedText text = make("a\tb\t12.5\tc");
    // Stops count from the frame's left edge at 10, so the b lands at 70. The negative stop is a
    // decimal one: the point of 12.5 stands at 210. No stop is left for the third tab, so it opens
    // a new line and uses the first stop again.
    textObjSetTabs(*text, {60, -200});
    EXPECT_EQ(linesOf(*text), "a\tb\t12.5|\tc");
    EXPECT_EQ(xOf(*text, 2), 70);
    EXPECT_EQ(xOf(*text, 6), 210);
    EXPECT_EQ(xOf(*text, 9), 70);
}

TEST_F(TextLines, AreAlignedAndJustified) {
    const OwnedText text = make("aa b cc dddd e", 10);
    textObjSetAlign(*text, ParaAlign::Right);
    // The blank at 7 hangs outside the right edge and does not count toward the width of the
    // aligned line.
    EXPECT_EQ(xOf(*text, 7), kLeft + columns(10));
    textObjSetAlign(*text, ParaAlign::Center);
    // The second line, "dddd e", has 6 of 10 columns, which leaves 2 on each side.
    EXPECT_EQ(xOf(*text, 8), kLeft + columns(2));
    textObjSetAlign(*text, ParaAlign::Justify);
    EXPECT_EQ(xOf(*text, 0), kLeft);
    EXPECT_EQ(xOf(*text, 7), kLeft + columns(10));
    EXPECT_EQ(xOf(*text, 14), kLeft + columns(6)) << "the last line is not stretched";
    // The stretched gaps count when a point is turned into a character: the last pixel of the line
    // belongs to the second c, at 6.
    EXPECT_EQ(textObjCharAtPoint(*text, {kLeft + columns(10) - 1, 12}), 6);
}

TEST_F(TextLines, HeightsFollowSpacingAndSuperscripts) {
    const FontLineMetrics font = txtStyleMetrics(defaults());
    // Half lines are rounded up: a line height of 15 gives 8, so 0x7000 makes 16 and 0x7001 makes
    // 24, while a small spacing of 3 adds 3 pixels and makes 18.
    const int half = (font.lineHeight() + 1) / 2;
    const OwnedText text = make("ab");
    for (const auto& [spacing, height] :
         {std::pair{0x7000, 2 * half}, {0x7001, 3 * half}, {3, font.lineHeight() + 3}}) {
        textObjSetLineSpacing(*text, spacing);
        EXPECT_EQ(textObjLayout(*text).bottom, 10 + height);
    }
    textObjApplyStyleRange(*text, {1, 2}, fontStyleOf(FontStyle::Superscript));
    textObjLayout(*text);
    EXPECT_EQ(text->runs[1].shift, font.ascent / 2);
    // The raised character needs room above, which pushes the baseline of the whole line down.
    EXPECT_GT(text->lines[0].baseline, 10 + font.ascent);
}

TEST_F(TextLines, TooManyAreRefusedAndTheOldOnesStayWithinTheText) {
    const OwnedText text = make(std::string(9000, 'a'));
    textObjLayout(*text);
    // The old lines start as far on as 8960, past the new length of 5000. Since the new layout is
    // refused, those starts have to be cut back to the text.
    textObjReplaceSelection(select(*text, 0, 9000), std::string(5000, '\r'));
    EXPECT_EQ(textObjLayout(*text).error, Error::TooManyLines);
    EXPECT_EQ(alerts.take(), std::vector{Alert::TextOperationFailed});
    for (const TextLine& line : text->lines) EXPECT_LE(line.start, text->length());
}

TEST_F(TextLines, DoubleByteTextBreaksBetweenCharactersAsTheListsAllow) {
    const JapaneseLocale japanese;
    const std::string kana = "\x82\xA0", kanji = "\x8A\xBF", stop = "\x81\x42";
    const std::string mixed = kana + kana + kanji + stop + kanji + "a,b 5%";
    constexpr BreakRules kWords = BreakRule::WordSelection | BreakRule::SymbolsAreLetters;
    EXPECT_EQ(textNextBreak(mixed, 0), 2);
    // Word selection takes the two kana as one word, and with symbols as letters "a,b" stays whole
    // from 10 to 13.
    EXPECT_EQ(textNextBreak(mixed, 0, kWords), 4);
    EXPECT_EQ(textNextBreak(mixed, 10, kWords), 13);
    EXPECT_EQ(textPrevBreak(mixed, 14), 10);
    EXPECT_EQ(textNextBreak(mixed, 4, BreakRule::Classes), 6);

    // The pairs go by index: kana with kana, and "0" with kanji, where the 0 covers other digits
    // such as the 7 below. A break between kana and kanji stays allowed, at 4.
    edLineBreakInit(
        {.notAtLineStart = stop, .notAtLineEnd = "", .pairFirsts = kana + "0", .pairSeconds = kana + kanji});
    EXPECT_EQ(textNextBreak(mixed, 4, BreakRule::Classes), 8);
    EXPECT_EQ(textNextBreak(mixed, 0, BreakRule::Classes), 4);
    EXPECT_FALSE(textBreakAllowed("7" + kanji, 0, 1, BreakRule::Classes));

    const int room = txtStyleTextWidth(defaults(), kanji + kanji + kanji);
    // Three kanji fit, but the stop may not begin a line, so the third kanji moves down with it.
    EXPECT_EQ(linesOf(*sampleText(kanji + kanji + kanji + stop, {0, 0, room + 10, 20})),
              kanji + kanji + "|" + kanji + stop);
}

TEST_F(TextLines, AScrollingTextKeepsItsBoxAndShowsItsCaret) {
    const OwnedText text = make("1\r2\r3");
    const int line = (textObjLayout(*text).bottom - 10) / 3;
    textObjSetScrollingFlag(*text, true);
    textObjAddScrollBar(*text, 3 * line);
    textObjSetActive(*text, {}, true);
    EXPECT_FALSE(textObjCanScroll(*text));
    // A height of one pixel is rounded up to a whole line.
    EXPECT_EQ(textSnapVisibleHeight(*text, 1, true), line);

    // The caret is now in the fifth line. The box still shows three, so the text scrolls by two
    // and "3" comes to the top.
    textObjInsert(*text, "\r4\r5");
    EXPECT_EQ(textObjLayout(*text).bottom, 10 + 3 * line);
    EXPECT_EQ(textObjGetScrollPos(*text), 2 * line);
    EXPECT_EQ(textObjHitInfo(*text, {kLeft, 11})->word, "3");
    EXPECT_EQ(textScrollPages(*text, -1), 0);
    EXPECT_EQ(textScrollPages(*text, 1), 4);

    textObjRemoveScrollBar(*text);
    EXPECT_EQ(textObjLayout(*text).bottom, 10 + 5 * line);
}

TEST_F(TextLines, TheWheelScrollsByLinesUpToTheEndAndLeavesATextThatFits) {
    const OwnedText text = make("1\r2\r3\r4\r5\r6\r7\r8\r9");
    const int line = (textObjLayout(*text).bottom - 10) / 9;
    textObjSetScrollingFlag(*text, true);
    textObjAddScrollBar(*text, 4 * line);
    // Nine lines in a box of four can scroll by 5 at most. One notch is three lines, and a third
    // of a notch one: 0 + 3 = 3, then 3 - 1 = 2, then 2 + 30 is held at 5 and 5 - 6 at 0.
    const std::pair<int, int> turns[] = {
        {-kWheelNotch, 3}, {kWheelNotch / 3, 2}, {-10 * kWheelNotch, 5}, {2 * kWheelNotch, 0}};
    for (const auto& [delta, firstLine] : turns) {
        EXPECT_TRUE(textObjScrollByWheel(*text, delta)) << delta;
        EXPECT_EQ(textObjGetScrollPos(*text), firstLine * line) << delta;
    }

    const OwnedText fits = make("1\r2");
    textObjSetScrollingFlag(*fits, true);
    textObjAddScrollBar(*fits, 4 * line);
    // False tells that the text had nothing to scroll.
    EXPECT_FALSE(textObjScrollByWheel(*fits, -kWheelNotch));
    EXPECT_EQ(textObjGetScrollPos(*fits), 0);
}

TEST_F(TextLines, AScrollBarKeepsTheLookItWasMadeWith) {
    const auto lookOf = [](TextObject& text) {
        textObjLayout(text);
        const Rect bar = textObjGetScrollRect(text);
        const OwnedDc dc(Bitmap(Size(bar.right + 1, bar.bottom + 1)));
        textObjDrawScrollBar(text, dc.get());
        // A standard bar has its up arrow at the top, a compact one its track.
        const bool track =
            getPixel(dc.get(), {bar.left + 2, bar.top + 12}) == systemColor(SystemColor::ScrollBar);
        return track ? ScrollBarLook::Compact : ScrollBarLook::Standard;
    };
    const auto scrolling = [&] {
        OwnedText text = make("1\r2\r3\r4\r5\r6\r7\r8\r9");
        textObjSetScrollingFlag(*text, true);
        textObjAddScrollBar(*text, 60);
        return text;
    };
    // Has to be made before the setting changes, since a bar takes its look when it is created.
    const OwnedText before = scrolling();
    ssbSetOldStyle(true);
    // The setting is global, so it is put back even when an assertion ends the test early.
    const ScopeExit newStyle([] { ssbSetOldStyle(false); });
    EXPECT_EQ(lookOf(*before), ScrollBarLook::Standard);
    EXPECT_EQ(lookOf(*scrolling()), ScrollBarLook::Compact);
    // The look is not carried in the packed form: unpacking creates a new bar, which follows the
    // current setting.
    const OwnedText unpacked = textObjUnpack(textObjPack(*before), kCourseFile);
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(lookOf(*unpacked), ScrollBarLook::Compact);
}

}  // namespace
}  // namespace loom
