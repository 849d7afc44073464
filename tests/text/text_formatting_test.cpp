/*
 * Checks how formatting is kept as items over ranges of characters and how those items turn into
 * runs of one style. Tests apply styles, edit the text and compare a marked-up rendering, in which
 * tags enclose bold and italic pieces. Some build the runs before an edit and mark them stale
 * afterwards, so that the runs kept up through the edit and those rebuilt from the items must
 * agree. Paragraph formatting and the ruler are tested by asking for the style at a position.
 */
#include "text/formatting/text_ruler.h"
#include "text/text_fixture.h"

namespace loom {
namespace {

using TextFormatting = TextFixture;

// Position 2 follows a bold b, so the X is bold; position 4 follows a plain d, so it is plain. At
// 0 and 5 a paragraph begins, and the X takes the style of the character after it instead of the
// one before.
TEST_F(TextFormatting, InsertedTextTakesTheStyleBeforeItExceptAtAParagraphStart) {
    const std::pair<int, const char*> cases[] = {{0, "<b>Xab</>cd\r<b>ef</>"},
                                                 {2, "<b>abX</>cd\r<b>ef</>"},
                                                 {4, "<b>ab</>cdX\r<b>ef</>"},
                                                 {5, "<b>ab</>cd\r<b>Xef</>"},
                                                 {7, "<b>ab</>cd\r<b>efX</>"}};
    for (const auto& [position, expected] : cases) {
        const OwnedText text = make("abcd\ref");
        bold(*text, {0, 2});
        bold(*text, {5, 7});
        // Builds the runs first, so that the insertion has existing runs to adjust.
        textObjRuns(*text);
        textObjInsert(select(*text, position), "X");
        EXPECT_EQ(markedUp(*text), expected);
        // Forces a rebuild, which shows whether the items were adjusted in the same way as the
        // runs.
        textObjMarkRunsStale(*text);
        EXPECT_EQ(markedUp(*text), expected) << "by the items";
    }
}

TEST_F(TextFormatting, InsertionsAreCutToWhatFits) {
    const OwnedText text = make(std::string(32760, 'a'));
    // The text may hold 32766 characters, so 6 of the 10 digits fit after the 32760 already there.
    textObjInsert(*text, "0123456789");
    EXPECT_EQ(textObjGetText(*text, {32759, 40000}), "a012345");
    // The text is full now. Replacing 5 characters frees room for 5, and FGH is dropped.
    textObjSetFieldText(*text, "ABCDEFGH", {0, 5});
    EXPECT_EQ(textObjGetText(*text, {0, 6}), "ABCDEa");
}

TEST_F(TextFormatting, OverlappingItemsCombineAndLocalOnesSplitAndJoin) {
    const OwnedText text = make("0123456789");
    bold(*text, {0, 3});
    bold(*text, {3, 6});
    EXPECT_EQ(text->items.size(), 1u);
    textObjApplyStyleRange(*text, {4, 8}, fontStyleOf(FontStyle::Italic));
    // Turning bold off at 1..2 splits the item 0..6 into 0..1 and 2..6; with the italic 4..8 that
    // makes three items.
    bold(*text, {1, 2}, false);
    EXPECT_EQ(markedUp(*text), "<b>0</>1<b>23</><bi>45</><i>67</>89");
    EXPECT_EQ(text->items.size(), 3u);
    // All of 2..6 is bold but just 4..6 is italic, so italic is the one mixed attribute.
    EXPECT_EQ(textObjGetState(select(*text, 2, 6)).mixed, attributesOf(FontStyle::Italic));

    // Deleting everything drops the items, yet the style of the first deleted character, bold,
    // waits for the next insertion.
    textObjDeleteSelection(select(*text, 0, 10));
    EXPECT_TRUE(text->items.empty());
    textObjInsert(*text, "x");
    EXPECT_EQ(markedUp(*text), "<b>x</>") << "what is typed over a selection keeps its formatting";
}

/// The runs' starts, each with its bold and italic: "0b 5bi 10i 15".
std::string runsOf(TextObject& text) {
    std::string result;
    for (const TextRun& run : textObjRuns(text)) {
        const FontStyles styles = textRunStyle(text, run).styleBits;
        result += (result.empty() ? "" : " ") + std::to_string(run.start) +
                  (styles.has(FontStyle::Bold) ? "b" : "") + (styles.has(FontStyle::Italic) ? "i" : "");
    }
    return result;
}

// An edge inside a field starts no run: with bold 0..6 and the field 3..8, nothing starts at 6. In
// these cases the field takes the formatting that covers its last character, 7, so it is plain
// there, but bold with bold 4..12, although its first character is italic. An item that ends with
// the text starts no run at its end either.
TEST_F(TextFormatting, EveryItemEdgeStartsARunExceptInsideAField) {
    struct Case {
        TextRange boldRange, italicRange, field;
        const char* runs;
    };
    const Case cases[] = {
        {{}, {}, {}, "0"},
        {{0, 10}, {5, 15}, {}, "0b 5bi 10i 15"},
        {{0, 20}, {}, {}, "0b"},
        {{0, 6}, {}, {3, 8}, "0b 3 8"},
        {{4, 12}, {0, 4}, {3, 8}, "0i 3b 8b 12"},
        {{3, 8}, {}, {3, 8}, "0 3b 8"},
    };
    for (const Case& test : cases) {
        const OwnedText text = make("01234567890123456789");
        if (!test.field.empty()) textObjAddItem(*text, {test.field, 0, TextItemKind::Field});
        if (!test.boldRange.empty()) bold(*text, test.boldRange);
        if (!test.italicRange.empty())
            textObjApplyStyleRange(*text, test.italicRange, fontStyleOf(FontStyle::Italic));
        EXPECT_EQ(runsOf(*text), test.runs) << test.runs;
    }
}

// The typed text takes the style at the start of what it replaces. Replacing 3..6 begins with a
// bold d, so the X is bold; replacing 2..7 begins with the plain c, so it is plain and the bold
// item is gone.
TEST_F(TextFormatting, ItemsStayTrueThroughEditsAtTheirEdges) {
    struct Case {
        int start, end;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {3, 3, "X", "abcX<b>def</>gh"},  // at an item's start: stays out of it
        {6, 6, "X", "abc<b>defX</>gh"},  // at its end: takes the style before it
        {2, 4, "", "ab<b>ef</>gh"},      // over its start
        {5, 7, "", "abc<b>de</>h"},      // over its end
        {3, 6, "", "abcgh"},             // over all of it
        {3, 6, "X", "abc<b>X</>gh"},     // typed over all of it
        {2, 7, "X", "abXh"},             // typed from before it to after it
    };
    for (const Case& test : cases) {
        const OwnedText text = make("abcdefgh");
        bold(*text, {3, 6});
        textObjRuns(*text);
        textObjReplaceSelection(select(*text, test.start, test.end), test.typed);
        EXPECT_EQ(markedUp(*text), test.expected) << test.start << ".." << test.end << " " << test.typed;
        textObjMarkRunsStale(*text);
        EXPECT_EQ(markedUp(*text), test.expected) << "by the items";
    }
}

TEST_F(TextFormatting, LocalStylesAreSharedJoinedAndSplitByWhatTheyTurnOff) {
    const OwnedText text = make("0123456789");
    TextStyle red;
    txtStyleSetColor(red, Color::hex(0xFF0000));
    // Applying the same style again to 2..5 adds no second item, and 5..7 touches it with an equal
    // style, so one item 2..7 remains.
    for (const TextRange range : {TextRange{2, 5}, {2, 5}, {5, 7}}) textObjApplyStyleRange(*text, range, red);
    ASSERT_EQ(text->items.size(), 1u);
    EXPECT_EQ(text->items[0].range, (TextRange{2, 7}));

    // With nothing selected the style is held for the text inserted next.
    textObjApplyStyle(select(*text, 8), fontStyleOf(FontStyle::Italic));
    EXPECT_EQ(text->items.size(), 1u) << "the insertion point changes no characters";
    textObjInsert(*text, "X");
    EXPECT_EQ(markedUp(*text), "01234567<i>X</>89");

    const OwnedText italic = make("0123456789");
    textObjAddStyleItem(*italic, {0, 10},
                        txtStyleShared(fontStyleOf(FontStyle::Italic), TextStyleKind::Named, kCourseFile));
    TextStyle uprightGreen = fontStyleOf(FontStyle::Italic, false);
    txtStyleSetColor(uprightGreen, Color::hex(0x00FF00));
    // The named italic item is not cut. Turning italic off and coloring 3..6 takes two items on
    // that range, one that switches styles off and one with the local color.
    textObjApplyStyleRange(*italic, {3, 6}, uprightGreen);
    std::vector<TextStyleKind> kinds;
    for (const TextItem& item : italic->items) {
        if (item.range == TextRange{3, 6}) kinds.push_back(txtStyleLock(italic->styleId(item.data)).kind);
    }
    EXPECT_EQ(markedUp(*italic), "<i>012</>345<i>6789</>");
    // The test doesn't depend on the order of the two items.
    std::ranges::sort(kinds);
    EXPECT_EQ(kinds, (std::vector{TextStyleKind::Local, TextStyleKind::StylesOff}));
}

TEST_F(TextFormatting, ANamedStyleStaysWholeUnderLocalFormatting) {
    const TextStyleId strong = txtStyleAlloc(TextStyleKind::Named, kCourseFile);
    txtStyleCopyAttributes(fontStyleOf(FontStyle::Bold), txtStyleLock(strong));
    txtStyleSetInteractivity(txtStyleLock(strong), HotTextTrigger::Click);
    const OwnedText text = make("one two three");
    StyleUsage usage;
    text->styleWatch = [&](const StyleUsage& now) { usage = now; };

    textObjAddStyle(select(*text, 0, 13), strong);
    // This lays an exception over 4..7 and leaves the named item whole, so the hot range found at
    // 5 is still 0..13.
    bold(*text, {4, 7}, false);
    EXPECT_EQ(markedUp(*text), "<b>one </>two<b> three</>");
    EXPECT_EQ(textObjHotRangeAt(*text, 5), (TextRange{0, 13}));
    EXPECT_EQ(usage.get(strong.number()), StyleUse::Used);

    // Removing the named style itself does cut it: h and r at 9..11 lose it. The range 8..10 then
    // has one character with the style and one without, which counts as mixed.
    textObjRemoveStyle(select(*text, 9, 11), strong);
    EXPECT_EQ(markedUp(*text), "<b>one </>two<b> t</>hr<b>ee</>");
    EXPECT_EQ(textObjStylesUsed(select(*text, 8, 10)).get(strong.number()), StyleUse::Mixed);
}

TEST_F(TextFormatting, ParagraphsKeepTheirOwnFormatting) {
    const OwnedText text = make("one\rtwo\rthree");
    const auto alignAt = [&](int position) { return textObjRunStyleAt(*text, position).paraAlign; };
    // An insertion point is enough to align its whole paragraph.
    textObjSetAlign(select(*text, 1), ParaAlign::Center);
    textObjSetAlign(select(*text, 9), ParaAlign::Right);

    // The X goes in right behind the return of a centered paragraph, but must belong to the
    // left-aligned one it starts.
    textObjSetStyleBits(select(*text, 4), FontStyle::Bold, FontStyle::Bold);
    textObjInsert(*text, "X");
    EXPECT_EQ(markedUp(*text), "one\r<b>X</>two\rthree");
    EXPECT_EQ(alignAt(4), ParaAlign::Left);

    textObjDeleteSelection(select(*text, 2, 11));
    EXPECT_EQ(text->text, "onree");
    EXPECT_EQ(alignAt(4), ParaAlign::Center) << "joined paragraphs are formatted as the first";
}

TEST_F(TextFormatting, TheRulerChangesEachParagraphByItself) {
    const OwnedText text = make("a\rb\rc");
    const auto styleAt = [&](int position) { return textObjRunStyleAt(*text, position); };
    std::vector<TextAttributes> told;
    textObjSetRulerWatch(select(*text, 0), [&](TextAttributes changed) { told.push_back(changed); });
    textObjRulerAddTab(*text, 60, true);
    EXPECT_EQ(told, std::vector<TextAttributes>{TextAttribute::Tabs});

    // The range 0..3 touches the first two paragraphs, so both get the stop. Stops are stored
    // relative to the frame's left edge at 10: 110 becomes 100.
    textObjRulerAddTab(select(*text, 0, 3), 110, false);
    // Just the first paragraph has a stop at 60, stored as -50 because it is a decimal one; it
    // moves to -200, and the second paragraph stays as it is.
    textObjRulerMoveTab(*text, 60, 210);
    // No stop lies at 33, so nothing changes.
    textObjRulerSetTabKind(*text, 33, true);
    EXPECT_EQ(styleAt(0).tabs, (std::vector{100, -200}));
    EXPECT_EQ(styleAt(2).tabs, std::vector{100});
    EXPECT_TRUE(styleAt(4).tabs.empty());

    const RulerLimits limits{text->textRect.left, text->textRect.right};
    textObjRulerSetLeftIndents(*text, 110, limits);
    textObjRulerSetFirstIndent(*text, 30, limits);
    textObjRulerSetRightIndent(*text, 120, limits);
    EXPECT_EQ(styleAt(2).leftMargin, 60) << "the first line keeps 20 pixels";
    // The first line would begin at 10 - 30 = -20, left of the limit 0, so the indent is cut to
    // -10.
    EXPECT_EQ(rulerClampFirst({.left = 10, .firstIndent = -30, .right = 200}, {0, 300}), -10);
}

}  // namespace
}  // namespace loom
