/*
 * Packs text objects into bytes and unpacks them again, then compares characters, styles, lines
 * and frames. The packing tests go from a faithful round trip to damaged bytes, texts at the
 * length limit and bytes in another character set. The field tests turn expressions in braces into
 * compiled code that shows its value and can go back to source. Texts are mostly compared through
 * markedUp(), which writes bold as <b> and hidden characters as <h>.
 */
#include "text/packing/packed_text.h"

#include "storage/icons/icon_properties.h"
#include "text/fields/embedded_fields.h"
#include "text/fields/field_code.h"
#include "text/layout/text_scrolling.h"
#include "text/object/text_runs.h"
#include "text/text_fixture.h"

namespace loom {
namespace {

using PackedTexts = TextFixture;
using TextFields = TextFixture;

TEST_F(PackedTexts, KeepTextStylesTabsAndParagraphs) {
    EXPECT_EQ(textObjPack(*make("abc")).size(), 106u);

    const OwnedText text = make("one\ttwo three\rfour\rfive", 12);
    bold(*text, {2, 6});
    textObjSetTabs(select(*text, 0), {50, -90});
    textObjSetAlign(select(*text, 15), ParaAlign::Right);
    textObjAddItem(*text, {{0, 3}, 0x01020304, TextItemKind::Navigation});
    text->mode = DrawMode::Erase;
    text->smooth = text->editLocked = text->scrolling = true;
    textObjAddScrollBar(*text, 30);
    textObjLayout(*text);
    textObjSetScrollPos(*text, 7);

    const Bytes packed = textObjPack(*text);
    const OwnedText copy = textObjUnpack(packed, kCourseFile);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->items, text->items);
    EXPECT_EQ(copy->lines, text->lines);
    EXPECT_EQ(textObjGetOuterRect(*copy), textObjGetOuterRect(*text));
    EXPECT_TRUE(copy->smooth && copy->editLocked && copy->mode == DrawMode::Erase);
    EXPECT_EQ(textObjPack(*copy), packed);

    const FileIndex library = fileRecord(language.course.addLibrary("other.c6l"))->slot;
    // The range drops the first character, so positions fall by one: the right-aligned 15 of the
    // original is 14 here. The copy belongs to another file, so its styles travel in the packed
    // bytes.
    const OwnedText abroad = textObjUnpack(textObjPack(*text, {1, 17}, {.withStyles = true}), library);
    EXPECT_EQ(markedUp(*abroad), "n<b>e\ttw</>o three\rfou");
    EXPECT_EQ(textObjRunStyleAt(*abroad, 0).tabs, (std::vector{50, -90}));
    EXPECT_EQ(textObjRunStyleAt(*abroad, 14).paraAlign, ParaAlign::Right);

    Bytes foreign = packed;
    // The swap works in place, so the order matters: the first pass must change the bytes and the
    // second must restore them exactly.
    for (const SwapDirection direction : {SwapDirection::ToForeign, SwapDirection::ToNative}) {
        Swapper swapper(foreign, direction);
        EXPECT_EQ(textPackSwap(swapper), Error::None);
        EXPECT_EQ(foreign == packed, direction == SwapDirection::ToNative);
    }
}

TEST_F(PackedTexts, AnEmptyOneRemembersWhatIsToBeTyped) {
    const OwnedText text = make("");
    bold(*text, {});
    const OwnedText copy = textObjUnpack(textObjPack(*text), kCourseFile);
    textObjInsert(*copy, "x");
    EXPECT_EQ(markedUp(*copy), "<b>x</>");
}

TEST_F(PackedTexts, DamagedOnesChangeNothing) {
    const OwnedText text = make("abcd");
    bold(*text, {1, 2});
    const Bytes sound = textObjPack(*text);
    // The version, the lengths of the sections, the entry size, a run, a line and an item.
    for (const size_t offset : {0, 26, 38, 60, 64, 68, 76, 86, 110, 120}) {
        Bytes damaged = sound;
        damaged[offset] = 99;
        EXPECT_FALSE(textObjUnpack(damaged, kCourseFile)) << offset;
        // The selection covers the whole text, so an insertion that failed halfway would show in
        // the check after the loop.
        EXPECT_FALSE(textObjInsertPacked(damaged, select(*text, 0, 4))) << offset;
    }
    EXPECT_EQ(markedUp(*text), "a<b>b</>cd");
}

TEST_F(PackedTexts, HugeOnesAreCutOrLaidOutAgain) {
    const OwnedText tall = make(std::string(4000, '\r'));
    bold(*tall, {2, 4000});
    const Bytes packed = textObjPack(*tall);
    EXPECT_EQ(textObjLayout(*textObjUnpack(packed, kCourseFile)).bottom, tall->textRect.bottom);

    const OwnedText full = make(std::string(32763, 'a'));
    ASSERT_TRUE(textObjInsertPacked(packed, select(*full, 1)));
    // There is room for three of the 4000 characters: 32763 + 3 = 32766. The third is bold because
    // the bold of the source begins at 2.
    EXPECT_EQ(markedUp(*full).substr(0, 11), "a\r\r<b>\r</>a");
    EXPECT_EQ(full->length(), kMaxTextLength);
}

TEST_F(PackedTexts, OfTheOtherPlatformAreTranslated) {
    const Bytes packed = textObjPack(*make("caf\x8E"), kWholeText, {.charset = TextPlatform::Other});
    fontNameSetName(defaults().fontNameId, TextPlatform::Own, "Courier New", FontNameFlag::MapsSizes);
    EXPECT_EQ(textObjUnpack(packed, kCourseFile)->text, "caf\xE9");
}

TEST_F(TextFields, EndAtTheFirstFreeBrace) {
    // The length counts both braces, and 0 means that no end was found. A brace in quotes or after
    // a backslash is passed over, but an unclosed quote protects nothing, so {"a} ends at 4.
    const std::pair<const char*, int> cases[] = {{"{a} }", 3}, {"{\"}\"}", 5}, {"{\\}}", 4},
                                                 {"{a", 0},    {"{\"a}", 4},   {"{", 0}};
    for (const auto& [text, length] : cases) EXPECT_EQ(embedFieldEnd(text), length) << text;
}

TEST_F(TextFields, SwitchBetweenSourceAndValues) {
    language.run("x := 1234.5\ns := \"\"");
    const std::string source = "<b>{x}</>{s}, \\{a} {1 +} end";
    const OwnedText text = make("{x}{s}, \\{a} {1 +} end");
    bold(*text, {0, 3});
    // The call fails because {1 +} does not compile, yet {x} and {s} become fields all the same.
    EXPECT_TRUE(failed(embedFindFields(*text, language.icon)));

    embedRefreshFields(*text, language.icon, PigFieldMode::Values);
    // The empty s leaves one hidden character at 7, and the backslash of \{a} becomes another at
    // 10. They take no width, but keep a place from which the source can be restored.
    EXPECT_EQ(markedUp(*text), "<b>1,234.5</><h>{</>, <h>{</>{a} {1 +} end");
    EXPECT_EQ(xOf(*text, 7), xOf(*text, 8));
    EXPECT_EQ(textObjHiddenRanges(*text), (std::vector<TextRange>{{7, 8}, {10, 11}}));
    embedShowValueIn(*text, text->items[2].data, Value(7));
    EXPECT_EQ(markedUp(*text), "<b>1,234.5</>7, <h>{</>{a} {1 +} end");

    embedRefreshFields(*text, language.icon, PigFieldMode::Source);
    EXPECT_EQ(markedUp(*text), source);
    EXPECT_EQ(embedCountFields(*text), 0);

    embedEscapeBraces(*text);
    EXPECT_EQ(embedCountFields(*text), 4);
}

TEST_F(TextFields, AreStoredWithTheirIconOrStaySource) {
    language.run("a := 1\nb := 2");
    const IconId icon = TestCourse::add(IconType::Display);
    const OwnedText text = make("{a} {b}");
    ASSERT_FALSE(failed(embedFindFields(*text, icon)));
    embedRefreshFields(*text, icon, PigFieldMode::Nothing);

    // Starting at the last tag leaves room for one expression: {a} is stored under it, the call
    // fails at {b}, and {b} stays source.
    PropertyTag tag = PropertyTag::LastObjectExpression;
    EXPECT_TRUE(failed(embedStoreCodeWithIcon(*text, icon, tag)));
    // Emptying the code table keeps the copy below from leaning on code still held in memory.
    embedFreeCodeTable();
    const OwnedText stored = textObjUnpack(textObjPack(*text), kCourseFile);
    embedRefreshFields(*stored, icon, PigFieldMode::Values);
    EXPECT_EQ(markedUp(*stored), "1 {b}");
    EXPECT_EQ(embedFieldTags(*stored), std::vector{PropertyTag::LastObjectExpression});
}

}  // namespace
}  // namespace loom
