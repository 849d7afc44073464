/*
 * Drives a text object with key codes, typed bytes, mouse points and the clipboard, and checks the
 * text, selection and caret that result. Each test makes its own text through the fixture and
 * often selects in the same call that acts on it. Later steps go on from the selection the earlier
 * ones left, so their order matters. Whether a paste carries formatting depends on a screen hook,
 * which some clipboard tests replace for a scope.
 */
#include "graphics/screen/host.h"
#include "platform/base/scope.h"
#include "platform/windows/caret.h"
#include "support/locale_scope.h"
#include "text/editing/text_clipboard.h"
#include "text/editing/text_input.h"
#include "text/text_fixture.h"

namespace loom {
namespace {

using TextEditing = TextFixture;
using enum VirtualKey;

// In eight columns the lines start at 0, 8 and 14, with the return at 13. From 1, Down goes to 9
// and 15 and then stays, as no line is below. Extending keeps the anchor: from 4, Shift+Left gives
// 3..4, and Shift+Down moves the free end across the anchor to 11.
TEST_F(TextEditing, KeysMoveAndExtendTheSelection) {
    const auto plain = virtualKeyCode;
    const auto shift = [](VirtualKey key) { return virtualKeyCode(key) | kKeyShift; };
    const auto ctrl = [](VirtualKey key) { return virtualKeyCode(key) | kKeyCtrl; };
    const struct {
        int from;
        std::vector<KeyCode> keys;
        TextRange expected;
    } cases[] = {{0, {plain(Left), plain(Up)}, {0, 0}},
                 {1, {plain(Down), plain(Down), plain(Down)}, {15, 15}},
                 {9, {plain(Home)}, {8, 8}},
                 {9, {plain(End)}, {13, 13}},
                 {1, {ctrl(Right), ctrl(Right)}, {8, 8}},
                 {8, {ctrl(Left)}, {4, 4}},
                 {4, {shift(Left), shift(Left)}, {2, 4}},
                 {4, {shift(Left), shift(Down)}, {4, 11}},
                 {4, {shift(End) | kKeyCtrl}, {4, 18}}};
    for (const auto& each : cases) {
        const OwnedText text = make("one two three\rfour", 8);
        select(*text, each.from);
        // The result tells whether the text changed, so moving the selection gives false.
        for (const KeyCode key : each.keys) EXPECT_FALSE(textObjKey(*text, {}, key));
        EXPECT_EQ(text->selection, each.expected) << "from " << each.from;
    }
}

TEST_F(TextEditing, TypingAndDeletingGoByWholeCharacters) {
    const JapaneseLocale japanese;
    const OwnedText text = make("");
    EXPECT_FALSE(textObjKey(*text, {}, '\b'));
    EXPECT_FALSE(textObjTypeChar(*text, '\x01'));
    // The lead byte \x8A is held back until its second byte arrives, so the text still ends with
    // the tab.
    for (const char byte : std::string_view("a\t\x8A")) textObjTypeChar(*text, byte);
    EXPECT_EQ(text->text, "a\t");
    textObjTypeChar(*text, '\xBF');
    EXPECT_EQ(text->length(), 4);
    EXPECT_FALSE(textObjKey(*text, {}, virtualKeyCode(Delete)));
    // One backspace takes both bytes of the character, from length 4 to 2.
    EXPECT_TRUE(textObjKey(*text, {}, '\b'));
    EXPECT_EQ(text->text, "a\t");

    // The first half of a character waits in its own text, not in one typed into next.
    const OwnedText other = make("");
    textObjTypeChar(*text, '\x8A');
    textObjTypeChar(*other, 'b');
    EXPECT_EQ(other->text, "b");
    textObjTypeChar(*text, '\xBF');
    EXPECT_EQ(text->text, "a\t\x8A\xBF");
}

TEST_F(TextEditing, ClicksAndDragsSelect) {
    const OwnedText text = make("one two three\rfour", 8);
    textObjSetActive(*text, {}, true);
    const auto at = [&](int position) { return textObjPointFromPos(*text, position).center() + Point{2, 0}; };

    textObjHitTest(*text, {}, at(5), false, true);
    EXPECT_EQ(text->selection, (TextRange{4, 7}));
    // After a double click the drag goes by words too: reaching position 1 takes in all of "one".
    textObjDragSelect(*text, {}, at(1));
    EXPECT_EQ(text->selection, (TextRange{0, 7}));
    textObjHitTest(*text, {}, at(10), true, false);
    EXPECT_EQ(text->selection, (TextRange{0, 10}));
    EXPECT_FALSE(isCaretShown());

    // Position 8 ends the first line and starts the second; a click to the right of the first line
    // has to leave the caret on the first.
    textObjHitTest(*text, {}, {500, 12}, false, false);
    EXPECT_EQ(text->selection, (TextRange{8, 8}));
    EXPECT_EQ(caretPosition(), (Point{kLeft + columns(8), 10})) << "at the end of the wrapped line";

    const TextHitInfo hit = *textObjHitInfo(*text, at(15));
    EXPECT_EQ(std::tie(hit.line, hit.paragraph, hit.word), std::tuple(3, 2, "four"));
    EXPECT_FALSE(textObjHitInfo(*text, at(18)));
}

TEST_F(TextEditing, FormattingIsPastedOnlyInTheDisplayEditor) {
    const OwnedText source = make("ab\rcd");
    bold(*source, {1, 4});
    textObjSetAlign(select(*source, 0), ParaAlign::Center);
    ASSERT_TRUE(textObjCopy(select(*source, 0, 5)));
    EXPECT_EQ(textBeforeNul(*clipboardData(ClipboardFormat::Text)), "ab\r\ncd");

    OwnedText target = make("[x]");
    textObjPaste(select(*target, 1, 2));
    EXPECT_EQ(markedUp(*target), "[ab\rcd]");

    const ScopedValue editing(screenHooks().isEditingLive, [] { return true; });
    target = make("x\ry");
    textObjSetAlign(select(*target, 2), ParaAlign::Right);
    textObjPaste(*target);
    EXPECT_EQ(markedUp(*target), "x\ra<b>b\rc</>dy");
    // The first pasted paragraph brings its centering along, while the last piece, at 5, takes the
    // alignment of the paragraph it joins.
    EXPECT_EQ(textObjRunStyleAt(*target, 2).paraAlign, ParaAlign::Center);
    EXPECT_EQ(textObjRunStyleAt(*target, 5).paraAlign, ParaAlign::Right);
}

TEST_F(TextEditing, RichTextOfAnotherProgramIsPastedWithItsFormatting) {
    const ScopedValue editing(screenHooks().isEditingLive, [] { return true; });
    emptyClipboard({});
    setClipboardData(ClipboardFormat::Text, copyOf(asBytes("plain")));
    // The rich text wins over the plain text beside it, and its closing paragraph mark keeps the y
    // in a paragraph of its own.
    setClipboardData(richTextClipboardFormat(), copyOf(asBytes(R"({\rtf1 a{\b b}\par\qr c\par})")));
    const OwnedText text = make("x\r?y");
    textObjPaste(select(*text, 2, 3));
    EXPECT_EQ(markedUp(*text), "x\ra<b>b</>\rc\ry");
    EXPECT_EQ(textObjRunStyleAt(*text, 5).paraAlign, ParaAlign::Right);
    EXPECT_EQ(textObjRunStyleAt(*text, 7).paraAlign, ParaAlign::Left);
}

TEST_F(TextEditing, APasteLosesNothingSilently) {
    const OwnedText text = make(std::string(32764, 'a'));
    emptyClipboard({});
    setClipboardData(packedTextClipboardFormat(), Bytes(100, 10));
    const ScopedValue editing(screenHooks().isEditingLive, [] { return true; });
    EXPECT_FALSE(textObjPaste(select(*text, 0, 1)));
    EXPECT_EQ(text->length(), 32764);

    setClipboardData(ClipboardFormat::Text, copyOf(asBytes("1234")));
    // The failed paste left 0..1 selected. Replacing that character gives 32764 - 1 + 3 = 32766,
    // the limit, so the 4 is cut off and an alert tells of it.
    EXPECT_TRUE(textObjPaste(*text));
    EXPECT_EQ(textObjGetText(*text, {0, 4}), "123a");
    EXPECT_EQ(alerts.take(), std::vector{Alert::ClipboardTruncated});
}

}  // namespace
}  // namespace loom
