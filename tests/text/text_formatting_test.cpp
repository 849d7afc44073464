#include "text/formatting/text_ruler.h"
#include "text/text_fixture.h"

namespace loom {
namespace {

using TextFormatting = TextFixture;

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
        textObjRuns(*text);
        textObjInsert(select(*text, position), "X");
        EXPECT_EQ(markedUp(*text), expected);
        textObjMarkRunsStale(*text);
        EXPECT_EQ(markedUp(*text), expected) << "by the items";
    }
}

TEST_F(TextFormatting, InsertionsAreCutToWhatFits) {
    const OwnedText text = make(std::string(32760, 'a'));
    textObjInsert(*text, "0123456789");
    EXPECT_EQ(textObjGetText(*text, {32759, 40000}), "a012345");
    textObjSetFieldText(*text, "ABCDEFGH", {0, 5});
    EXPECT_EQ(textObjGetText(*text, {0, 6}), "ABCDEa");
}

TEST_F(TextFormatting, OverlappingItemsCombineAndLocalOnesSplitAndJoin) {
    const OwnedText text = make("0123456789");
    bold(*text, {0, 3});
    bold(*text, {3, 6});
    EXPECT_EQ(text->items.size(), 1u);
    textObjApplyStyleRange(*text, {4, 8}, fontStyleOf(FontStyle::Italic));
    bold(*text, {1, 2}, false);
    EXPECT_EQ(markedUp(*text), "<b>0</>1<b>23</><bi>45</><i>67</>89");
    EXPECT_EQ(text->items.size(), 3u);
    EXPECT_EQ(textObjGetState(select(*text, 2, 6)).mixed, attributesOf(FontStyle::Italic));

    textObjDeleteSelection(select(*text, 0, 10));
    EXPECT_TRUE(text->items.empty());
    textObjInsert(*text, "x");
    EXPECT_EQ(markedUp(*text), "<b>x</>") << "what is typed over a selection keeps its formatting";
}

TEST_F(TextFormatting, ANamedStyleStaysWholeUnderLocalFormatting) {
    const TextStyleId strong = txtStyleAlloc(TextStyleKind::Named, kCourseFile);
    txtStyleCopyAttributes(fontStyleOf(FontStyle::Bold), txtStyleLock(strong));
    txtStyleSetInteractivity(txtStyleLock(strong), HotTextTrigger::Click);
    const OwnedText text = make("one two three");
    StyleUsage usage;
    text->styleWatch = [&](const StyleUsage& now) { usage = now; };

    textObjAddStyle(select(*text, 0, 13), strong);
    bold(*text, {4, 7}, false);
    EXPECT_EQ(markedUp(*text), "<b>one </>two<b> three</>");
    EXPECT_EQ(textObjHotRangeAt(*text, 5), (TextRange{0, 13}));
    EXPECT_EQ(usage.get(strong.number()), StyleUse::Used);

    textObjRemoveStyle(select(*text, 9, 11), strong);
    EXPECT_EQ(markedUp(*text), "<b>one </>two<b> t</>hr<b>ee</>");
    EXPECT_EQ(textObjStylesUsed(select(*text, 8, 10)).get(strong.number()), StyleUse::Mixed);
}

TEST_F(TextFormatting, ParagraphsKeepTheirOwnFormatting) {
    const OwnedText text = make("one\rtwo\rthree");
    const auto alignAt = [&](int position) { return textObjRunStyleAt(*text, position).paraAlign; };
    textObjSetAlign(select(*text, 1), ParaAlign::Center);
    textObjSetAlign(select(*text, 9), ParaAlign::Right);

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

    textObjRulerAddTab(select(*text, 0, 3), 110, false);
    textObjRulerMoveTab(*text, 60, 210);
    textObjRulerSetTabKind(*text, 33, true);
    EXPECT_EQ(styleAt(0).tabs, (std::vector{100, -200}));
    EXPECT_EQ(styleAt(2).tabs, std::vector{100});
    EXPECT_TRUE(styleAt(4).tabs.empty());

    const RulerLimits limits{text->textRect.left, text->textRect.right};
    textObjRulerSetLeftIndents(*text, 110, limits);
    textObjRulerSetFirstIndent(*text, 30, limits);
    textObjRulerSetRightIndent(*text, 120, limits);
    EXPECT_EQ(styleAt(2).leftMargin, 60) << "the first line keeps 20 pixels";
    EXPECT_EQ(rulerClampFirst({.left = 10, .firstIndent = -30, .right = 200}, {0, 300}), -10);
}

}  // namespace
}  // namespace loom
