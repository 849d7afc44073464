/*
 * Checks typing, the ruler, named styles and pasted text, as an author works with them on a
 * display. The fixture begins a text before each test; the tests then play keys and mouse steps
 * and read the text in edit, its paragraph or the list of objects. Several also check that the
 * screen looks as if freshly painted, which catches remains of an incremental redraw.
 */
#include "displayedit/editor_fixture.h"
#include "displayedit/objects/attributes.h"
#include "displayedit/typing/named_styles.h"
#include "displayedit/typing/text_in_edit.h"
#include "storage/clipboard/clipboard_access.h"
#include "text/formatting/text_formatting.h"
#include "text/layout/text_layout.h"

namespace loom {
namespace {

/// The text's top is at 192, so its ruler's line is at 184; its lines begin at 100.
class Typing : public EditorTest {
protected:
    Typing() { onPage("tool Text\nclick 100 200"); }

    // The fallback makes a test without a text in edit fail with a readable comparison, where
    // using the text directly would have none to read.
    static std::string typed() { return tbHasEditText() ? tbGetEditText()->text : "no text in edit"; }
    static ParaInfo paragraph() { return textObjGetState(*tbGetEditText()).paragraph; }
};

TEST_F(Typing, ARunOfKeysIsOneUndoStepAndReplacingAWordAnother) {
    // The keys leave "one t", and a single undo takes back typing and deletions together. The next
    // undo restores them, and the word replaced after that is a step of its own.
    onPage("type one two\nkey Backspace\nkey Left\nkey Delete\nmenu Edit/Undo");
    EXPECT_EQ(typed(), "");
    onPage("menu Edit/Undo\ndoubleclick 106 200\ntype 1");
    EXPECT_EQ(typed(), "1 t");
    EXPECT_TRUE(looksFreshlyPainted());
    onPage("menu Edit/Undo");
    EXPECT_EQ(typed(), "one t");
}

TEST_F(Typing, ATextThatIsLeftIsNarrowedOrIfEmptyRemoved) {
    // The second click begins a new text, which is still empty when it is left and so does not
    // appear among the objects.
    onPage("type Hi\nclick 100 300\nmenu Edit/Undo");
    EXPECT_EQ(objects(), "text 95 192 \"Hi\"");
    auto& text = dynamic_cast<TextDisplayObject&>(tbEditedList()[0]);
    EXPECT_EQ(text.bounds().right, textObjWidestLine(text.text()) + 20);
    EXPECT_TRUE(looksFreshlyPainted());
}

TEST_F(Typing, AFaultyExpressionKeepsTheTextInEdit) {
    onPage("type {1} and {2 +* 3}");
    EXPECT_FALSE(dispEditEnd());
    EXPECT_EQ(valueOf("window Page\nclick 50 10\ntool"), "Text");
    EXPECT_EQ(typed(), "{1} and {2 +* 3}");
    // "{1} and " is 8 characters long, so a selection starting beyond 8 points into the second,
    // faulty expression.
    EXPECT_GT(tbGetEditText()->selection.start, 8);
}

TEST_F(Typing, TabStopsAreAddedMovedToggledAndDraggedOff) {
    // The stop is taken 2 to the right of its place and keeps that distance: 252 - 2 = 250. The
    // last click turns it into a decimal stop.
    onPage("type a\\tb\nclick 200 180\ndrag 202 180 252 180\nwait 1000\nclick 250 180");
    ASSERT_EQ(paragraph().tabs.size(), 1u);
    EXPECT_EQ(paragraph().tabs[0].x, 250);
    EXPECT_TRUE(paragraph().tabs[0].decimal);
    onPage("drag 251 180 50 180");
    EXPECT_TRUE(paragraph().tabs.empty());
    EXPECT_TRUE(looksFreshlyPainted());
}

TEST_F(Typing, TheLeftIndentTakesTheFirstLineAlongUnlessShiftIsHeld) {
    // The first indent counts from the left one. It becomes 30, and moving the left indent to 120
    // keeps it at 30, so the first line starts at 150.
    onPage("type text\ndrag 100 189 130 189\ndrag 103 180 123 180");
    EXPECT_EQ(std::pair(paragraph().left, paragraph().firstIndent), std::pair(120, 30));
    // With Shift the first line stays at 150 while the left indent goes to 180, hence 150 - 180 =
    // -30.
    onPage("keydown Shift\ndrag 123 180 183 180\nkeyup Shift");
    EXPECT_EQ(std::pair(paragraph().left, paragraph().firstIndent), std::pair(180, -30));
    // The right indent is dragged beyond the left one, which must stay at 180 and not be pushed
    // along.
    onPage("drag 602 182 110 182");
    EXPECT_EQ(paragraph().left, 180);
    EXPECT_LT(paragraph().right, 210);
    EXPECT_TRUE(looksFreshlyPainted());
}

TEST_F(Typing, ANamedStyleShowsInTheToolbar) {
    TextStyle heading{.kind = TextStyleKind::Named, .name = "Heading"};
    txtStyleSetSize(heading, 30);
    const TextStyleId style = txtStyleAdd(heading, kCourseFile);
    onPage("type Title\nmenu Edit/Select All\nset #400 = Heading");
    EXPECT_EQ(tbTextTarget().textStyle().size, 30);
    EXPECT_NE(play("wait 1\nwindows").find("\"Heading\""), std::string::npos);
    tbRemoveAllStyles();
    EXPECT_EQ(tbStylesInUse().get(style.number()), StyleUse::Unused);
}

// The style box puts one named style in place of the others and leaves the author's own formatting alone;
// its default entry only takes the named styles away.
TEST_F(Typing, TheToolbarsStyleTakesThePlaceOfNamedStylesOnly) {
    TextStyle heading{.kind = TextStyleKind::Named, .name = "Heading"};
    txtStyleSetSize(heading, 30);
    const TextStyleId style = txtStyleAdd(heading, kCourseFile);
    const auto bold = [] { return tbGetAttributes().text.styles.has(FontStyle::Bold); };
    onPage("type Title\nmenu Edit/Select All\nmenu Text/Style/Bold\nset #400 = Heading");
    EXPECT_EQ(tbStylesInUse().get(style.number()), StyleUse::Used);
    EXPECT_TRUE(bold());
    onPage("set #400 = " + txtStyleName(defaultTextStyle(kCourseFile)));
    EXPECT_EQ(tbStylesInUse().get(style.number()), StyleUse::Unused);
    EXPECT_TRUE(bold());
}

TEST_F(Typing, PlainTextIsPastedAsANewText) {
    clipboardPutText({}, "pasted");
    onPage("tool Pointer\nclick 50 60\nmenu Edit/Paste");
    EXPECT_EQ(objects(), "*text 45 52 \"pasted\"");
    // Pasting makes a text but does not change to the Text tool.
    EXPECT_EQ(valueOf("tool"), "Pointer");
    EXPECT_EQ(valueOf("menu Edit/Undo\nobjects"), "");
}

}  // namespace
}  // namespace loom
