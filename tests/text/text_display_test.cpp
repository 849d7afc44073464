/*
 * Puts text objects on a test screen and checks the painted pixels, laid out lines, bounds and
 * stored pictures. The fixture's helpers hand a text to a display object that the screen holds and
 * return a reference, so tests can change the text while it is shown. Fields that are set directly
 * do not repaint by themselves, which is why tests invalidate the screen before they look at it.
 * The last test goes further and follows a style change from the style table through the back
 * references into an icon's stored picture.
 */
#include <fstream>
#include <random>

#include "graphics/picture/pig_reader.h"
#include "platform/drawing/image_codec.h"
#include "platform/system/clock.h"
#include "platform/windows/automation.h"
#include "storage/records/records.h"
#include "storage/references/back_references.h"
#include "text/display/text_display_object.h"
#include "text/editing/text_input.h"
#include "text/layout/text_scrolling.h"
#include "text/packing/packed_text.h"
#include "text/styles/style_upkeep.h"
#include "text/text_fixture.h"

namespace loom {
namespace {

constexpr std::string_view kProse =
    "A lesson is a flowline of icons. Each display shows its text and drawings, and each interaction waits "
    "until the learner has answered.";
// The paper is not white, so white pixels in a sample come from a text's own background or letters
// and not from the screen.
constexpr Color kPaper = Color::hex(0xDDE8F4);
constexpr Color kYellow = Color::hex(0xFFF080);

class TextDisplay : public TextFixture {
protected:
    // The screen shares ownership of the new object, so the reference stays usable after this
    // returns. The cast is right because the object was made as a TextDisplayObject in the same
    // statement.
    TextDisplayObject& show(OwnedText text) {
        return static_cast<TextDisplayObject&>(
            screen.show(std::make_shared<TextDisplayObject>(std::move(text))));
    }

    TextObject& showProse(Point corner, std::string_view characters = kProse) {
        TextObject& text = show(sampleText(characters, Rect::at(corner, {230, 20}))).text();
        textObjSetFontSpec(select(text, 0, text.length()), "Arial", 10);
        return text;
    }

    // Counts exact matches only: a pixel blended at the edge of a letter is not counted.
    int countOf(Color color, const Rect& area) {
        return int(std::ranges::count(Bitmap(screen.painted().copyOf(area)).pixels(), pixelOf(color)));
    }
};

// To look at the samples, name a PNG file in COURSELOOM_TEXT_SHEET.
TEST_F(TextDisplay, DrawsEveryModeAndFormat) {
    screenSetBackgroundColor(kPaper);
    TextObject& styled =
        showProse({10, 10}, "Bold italic underlined red, Large serif x2 H2O caf\xE9 and a marked range.");
    // Ranges count characters from 0 and leave out their end: {0, 4} is "Bold", {41, 42} the 2 of
    // "x2", {44, 45} the 2 of "H2O" and {56, 70} "a marked range". Changing the sample text means
    // counting them anew.
    bold(styled, {0, 4});
    textObjApplyStyleRange(styled, {5, 11}, fontStyleOf(FontStyle::Italic));
    textObjApplyStyleRange(styled, {12, 22}, fontStyleOf(FontStyle::Underline));
    textObjSetTextColour(select(styled, 23, 26), Color::hex(0xFF0000));
    textObjSetFontSpec(select(styled, 28, 39), "Times New Roman", 20);
    textObjApplyStyleRange(styled, {41, 42}, fontStyleOf(FontStyle::Superscript));
    textObjApplyStyleRange(styled, {44, 45}, fontStyleOf(FontStyle::Subscript));
    textObjMarkRange(styled, {56, 70}, kYellow);

    textObjSetAlign(showProse({260, 10}), ParaAlign::Center);
    textObjSetAlign(showProse({510, 10}), ParaAlign::Right);
    TextObject& justified = showProse({10, 120});
    textObjSetAlign(justified, ParaAlign::Justify);
    textObjSetFirstIndent(justified, 20);
    textObjApplyStyleRange(justified, {2, 22}, fontStyleOf(FontStyle::Underline));
    textObjSetTabs(showProse({260, 120}, "Tea\tcup\t1.50\rCoffee\tpot\t12.25\rCake\twhole\t120.5"),
                   {70, -180});
    TextObject& selected = showProse({510, 120});
    selected.border = kThinTextBorder;
    textObjSetActive(select(selected, 14, 80), {}, true);

    // The boxes are shown before the texts so that they lie beneath them, and each drawing mode
    // has yellow to act on.
    for (const int x : {10, 260, 510}) screen.show(colorBox({x, 240, x + 100, 300}, kYellow));
    showProse({10, 230}).mode = DrawMode::Transparent;
    showProse({260, 230}).mode = DrawMode::Inverse;
    showProse({510, 230}).mode = DrawMode::Erase;
    showProse({10, 340}).smooth = true;
    TextDisplayObject& field =
        show(sampleText(std::string(kProse) + '\r' + std::string(kProse), {260, 340, 474, 360}));
    field.addScrollBar(120);
    textObjSetScrollPos(field.text(), 40);
    // Modes, smoothing and the border were set on texts already on show, so the whole area is
    // repainted before any pixel is read.
    screenInvalidate(screenClientRect(), ScreenLayer::Background);

    if (const char* path = std::getenv("COURSELOOM_TEXT_SHEET"))
        std::ofstream(path, std::ios::binary) << asText(encodeImage(screen.painted()));
    EXPECT_GT(countOf(Color::hex(0xFF0000), {10, 10, 240, 110}), 0);
    // A transparent text paints no background, so the box has no white in it, while the black
    // letters are there.
    EXPECT_EQ(countOf(kWhite, {10, 240, 110, 300}), 0);
    EXPECT_GT(countOf(kBlack, {10, 240, 110, 300}), 0);
    // Inverse letters turn the yellow beneath them into its complement: 0xFFF080 becomes 0x000F7F.
    EXPECT_GT(countOf(Color::hex(~kYellow.toHex()), {260, 240, 360, 300}), 0);
    EXPECT_GT(countOf(kWhite, {510, 240, 610, 300}), 0);
    // The field starts at 340 and is 120 high, so it ends at 460. Any black from 462 down would be
    // text that escaped its clipping.
    EXPECT_EQ(countOf(kBlack, {260, 462, 500, 560}), 0) << "nothing shows below a scrolling text";
}

TEST_F(TextDisplay, EditingLeavesTheSameLinesAndPixelsAsStartingAfresh) {
    const KeyCode keys[] = {
        '\b', virtualKeyCode(VirtualKey::Delete), virtualKeyCode(VirtualKey::Up) | kKeyShift,
        virtualKeyCode(VirtualKey::Right) | kKeyShift, virtualKeyCode(VirtualKey::PageDown)};
    screenSetBackgroundColor(kPaper);
    // A fixed seed gives the same sequence in every run, so a step number in a failure message can
    // be reproduced.
    std::minstd_rand random(1);
    for (const bool scrolls : {false, true}) {
        TextDisplayObject& shown = show(make(kProse, 24));
        TextObject& text = shown.text();
        text.mode = scrolls ? DrawMode::Opaque : DrawMode::Transparent;
        if (scrolls) shown.addScrollBar(70);
        textObjSetActive(text, {}, true);
        shown.invalidate();
        for (int step = 0; step < 150; ++step) {
            switch (random() % 8) {
            case 0: select(text, random() % (text.length() + 1)); break;
            case 1: textObjSetSize(text, 9 + random() % 9); break;
            case 2: textObjSetAlign(text, ParaAlign(random() % 4)); break;
            case 3:
            case 4: textObjKey(text, {}, keys[random() % std::size(keys)]); break;
            default:
                // The string has 17 characters, so the start is 0 to 16 and one to six characters
                // are typed, with tabs and returns among them.
                textObjTypeString(text, std::string_view("some \twords\rmore ").substr(random() % 17, 6));
            }
            shown.relayout();
            // Picture and lines are copied before the text is laid out afresh, since both are
            // overwritten by it. The incremental result must equal the full one; a difference
            // means that an edit refreshed too little.
            const Bitmap edited = screen.painted().clone();
            const std::vector<TextLine> lines = text.lines;
            if (!text.text.empty()) textObjMarkRunsStale(text);
            screenInvalidate(screenClientRect(), ScreenLayer::Background);
            ASSERT_TRUE(std::ranges::equal(edited.pixels(), screen.painted().pixels())) << "step " << step;
            ASSERT_EQ(text.lines, lines) << "step " << step;
        }
        // Clears the first text away so that the scrolling pass starts on an empty screen.
        shown.erase();
    }
}

TEST_F(TextDisplay, ResizesScrollsAndIsHitByItsMode) {
    // The single letter after the return leaves the last line almost empty, so a point near the
    // lower right corner is inside the bounds but beside the text.
    TextDisplayObject& shown = show(make(std::string(kProse) + "\ra", 20));
    const Rect wide = shown.bounds();
    const Point besideLastLine{wide.right - 5, wide.bottom - 5};
    EXPECT_TRUE(shown.hitTest(besideLastLine));
    shown.text().mode = DrawMode::Transparent;
    EXPECT_FALSE(shown.hitTest(besideLastLine));

    shown.setBounds({50, 40, 51, 41});
    const Rect narrow = shown.bounds();
    // A width of 1 is raised to 20, and the height follows from the many short lines.
    EXPECT_EQ(narrow.width(), 20);
    EXPECT_GT(narrow.bottom, 560);
    shown.setScrolling(true);
    // The scroll bar adds 16 to the width of 20, hence 86 - 50 = 36, and the height is now limited
    // to 500.
    EXPECT_EQ(shown.bounds(), (Rect{50, 40, 86, 540}));

    const InjectedClock clock;
    EXPECT_FALSE(shown.mouseDown({.point = {55, 100}}));
    // x = 78 is in the bar, which covers 70 to 86, and y = 535 is at its lower end, so the press
    // scrolls down. The press at x = 55 was in the text and is not taken.
    EXPECT_TRUE(shown.mouseDown({.point = {78, 535}}));
    EXPECT_GT(textObjGetScrollPos(shown.text()), 0);
    const int lastLine = textObjLineAtY(shown.text(), 539);
    // 539 is the last row inside the bounds. The next line starts exactly at 540, so scrolling
    // stops with no line cut off at the lower edge.
    EXPECT_EQ(shown.text().lines[lastLine + 1].top, 540);

    shown.setScrolling(false);
    EXPECT_EQ(shown.bounds(), narrow);
}

TEST_F(TextDisplay, RedefiningAStyleReformatsTheIconsThatUseIt) {
    const TextStyleId heading = txtStyleAlloc(TextStyleKind::Named, kCourseFile);
    txtStyleSetSize(txtStyleLock(heading), 12);
    OwnedText text = make(kProse);
    textObjAddStyleItem(*text, kWholeText, heading);
    const Rect before = show(std::move(text)).bounds();

    const IconId icon = TestCourse::add(IconType::Display);
    const RecordId record = iconNewContentRecord(icon);
    ASSERT_FALSE(failed(rmPutRecord(record, RecordType::Picture, *objToPig(screenList(), kCourseFile))));
    // Both flags are set before the icon is added to the back references. Redefinition finds its
    // icons through those references, so an unregistered icon would keep its old picture.
    iconSetInfo(icon, sel::kMayHoldReferences, true);
    iconSetInfo(icon, sel::kTextHoldsReferences, true);
    ASSERT_TRUE(bkrefAddIcon(icon));

    txtStyleSetSize(txtStyleLock(heading), 24);
    txtStyleMarkUsedBy(heading, kRedefinitionMarks);
    txtStyleRedefineAll(false);
    const Bytes picture = *rmCopyRecord(record);
    // At twice the size the lines are taller and also wrap sooner, so the height more than
    // doubles.
    EXPECT_GT(pigGetBounds(picture).height(), 2 * before.height());
    EXPECT_FALSE(failed(pigForEachEmbedded(picture, [&](const PigEmbedded& stored) {
        // The text is the only object in the picture, so its rectangle must have grown along with
        // the picture's bounds.
        EXPECT_EQ(stored.rect, pigGetBounds(picture));
        EXPECT_EQ(textObjRunStyleAt(*textObjUnpack(stored.data, kCourseFile), 0).pointSize, 24);
        return PigError::None;
    })));
}

}  // namespace
}  // namespace loom
