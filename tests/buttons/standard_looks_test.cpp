/*
 * Draws button looks into bitmaps in memory and compares pixels with expected colours, so that a
 * shift of one pixel in an edge, ring or mark shows up. Two tests feed tables of looks and sample
 * points through expectPixels(), which renders each row with drawn(). The check mark is worked out
 * column by column instead, and the last test compares whole pictures of two looks. Each picture
 * starts as a fresh bitmap, so no case depends on an earlier one.
 */
#include <gtest/gtest.h>

#include "buttons/standard_looks.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/application.h"

namespace loom {
namespace {

using enum ButtonState;
using enum ButtonStyle;

// Each colour of the set is different, so that every pixel tells which one it is.
constexpr Color kWindow = Color::hex(0xFFFFF0);
constexpr Color kFrame = Color::hex(0x100000);
constexpr Color kFace = Color::hex(0xC0C0C1);
constexpr Color kLight = Color::hex(0xF0FFFF);
constexpr Color kShade = Color::hex(0x808081);
constexpr Color kText = Color::hex(0x000010);
constexpr Color kInk = Color::hex(0x001000);
// Not among kColors: a pixel expected to be kBack is one the drawing must leave untouched, such as
// a cut corner.
constexpr Color kBack = Color::hex(0x00FF00);
constexpr Color kMacGray = Color::rgb(127, 127, 127);
// The colours go in by position; two swapped here would still compile, and the tables below would
// fail.
constexpr ButtonColors kColors{kWindow, kFrame, kFace, kLight, kShade, kText, kInk};

// The defaults let a row name just style and state. A flat look that is not the default button has
// to spell out both flags, as in {Windows31Push, Up, false, true}.
struct Look {
    ButtonStyle style;
    ButtonState state;
    bool isDefault = false;
    bool flat = false;
};

Bitmap drawn(const Look& look, Size size) {
    const Bitmap canvas(size);
    // The fill comes first because a look need not cover its bounds; without it the kBack checks
    // and the whole-picture comparison would rest on whatever the new bitmap held.
    canvas.fill(kBack);
    // The device context is a temporary that ends with this statement, so it is gone before the
    // caller reads the pixels.
    buttonDrawStandard(OwnedDc(canvas), look.style, canvas.bounds(),
                       {look.state, look.isDefault, look.flat, kColors});
    return canvas;
}

struct Pixel {
    Point at;
    Color color;
};

struct LookCase {
    const char* what;
    Look look;
    std::vector<Pixel> pixels;
};

// A wrong pixel does not stop the run: the remaining points and rows are still checked, and the
// message gives the row's text and the place.
void expectPixels(std::span<const LookCase> cases, Size size) {
    for (const LookCase& c : cases) {
        const Bitmap canvas = drawn(c.look, size);
        for (const Pixel& pixel : c.pixels)
            EXPECT_EQ(canvas.colorAt(pixel.at), pixel.color)
                << c.what << " at " << pixel.at.x << ", " << pixel.at.y;
    }
}

class StandardLooks : public testing::Test {
protected:
    PlatformSession platform;
};

constexpr Size kPushSize{40, 24};
// A box of 13 pixels leaves 7 over, 3 before it and 4 after, so it covers 3 to 15; one of 12
// leaves 4 on both sides and covers 4 to 15.
constexpr Size kBoxCell{20, 20};

// Points with x = 20 walk in from the top or bottom edge and those with y = 12 from the sides,
// clear of the corners. The plain 3.1 look has light in rows 1 and 2 and face from 3; the
// default's second outline takes row 1, which moves light to 2 and 3 and face to 4. The Macintosh
// body starts at row 4 even without its ring, because the ring takes rows 0 to 2 and row 3 is the
// gap.
TEST_F(StandardLooks, PushButtonsHaveTheirEdgesAndRings) {
    const LookCase cases[] = {
        {"3.1: no corner pixels, two rows of light, two of shade",
         {Windows31Push, Up},
         {{{0, 0}, kBack},   {{39, 0}, kBack},   {{0, 23}, kBack},   {{39, 23}, kBack},  {{1, 0}, kFrame},
          {{0, 1}, kFrame},  {{38, 23}, kFrame}, {{20, 1}, kLight},  {{20, 2}, kLight},  {{20, 3}, kFace},
          {{1, 12}, kLight}, {{2, 12}, kLight},  {{3, 12}, kFace},   {{20, 22}, kShade}, {{20, 21}, kShade},
          {{20, 20}, kFace}, {{38, 12}, kShade}, {{37, 12}, kShade}, {{36, 12}, kFace},  {{38, 1}, kShade},
          {{37, 1}, kLight}, {{1, 22}, kShade},  {{1, 21}, kLight}}},
        {"3.1 default: a second outline inside, corners and all",
         {Windows31Push, Up, true},
         {{{0, 0}, kBack},
          {{1, 1}, kFrame},
          {{38, 22}, kFrame},
          {{20, 2}, kLight},
          {{20, 3}, kLight},
          {{20, 4}, kFace},
          {{20, 21}, kShade},
          {{20, 20}, kShade}}},
        {"3.1 pressed: one row of shade, the face moved",
         {Windows31Push, Down},
         {{{20, 1}, kShade}, {{1, 12}, kShade}, {{38, 1}, kShade}, {{20, 2}, kFace}, {{38, 22}, kFace}}},
        {"flat 3.1: a whole frame, one row of light and shade",
         {Windows31Push, Up, false, true},
         {{{0, 0}, kFrame},
          {{39, 23}, kFrame},
          {{20, 1}, kLight},
          {{20, 2}, kFace},
          {{38, 12}, kShade},
          {{37, 12}, kFace},
          {{20, 22}, kShade}}},
        {"flat 3.1 pressed",
         {Windows31Push, Down, false, true},
         {{{0, 0}, kFrame}, {{20, 1}, kShade}, {{20, 2}, kFace}, {{38, 22}, kFace}}},
        {"Windows: light and frame outside, face and shade inside",
         {WindowsPush, Up},
         {{{0, 0}, kLight},
          {{20, 0}, kLight},
          {{39, 0}, kFrame},
          {{0, 23}, kFrame},
          {{39, 12}, kFrame},
          {{20, 1}, kFace},
          {{38, 12}, kShade},
          {{20, 22}, kShade},
          {{20, 12}, kFace}}},
        {"Windows default: an outline outside the bevel",
         {WindowsPush, Up, true},
         {{{0, 0}, kFrame},
          {{20, 0}, kFrame},
          {{39, 12}, kFrame},
          {{1, 1}, kLight},
          {{38, 12}, kFrame},
          {{37, 12}, kShade},
          {{20, 2}, kFace}}},
        {"Windows pressed: the rings turned round",
         {WindowsPush, Down},
         {{{20, 0}, kFrame}, {{39, 12}, kLight}, {{20, 1}, kShade}, {{38, 12}, kFace}}},
        {"Macintosh: rounded, four pixels in",
         {MacPush, Up},
         {{{20, 3}, kBack},
          {{20, 4}, kBlack},
          {{20, 5}, kWhite},
          {{4, 12}, kBlack},
          {{35, 12}, kBlack},
          {{20, 19}, kBlack},
          {{4, 4}, kBack},
          {{20, 12}, kWhite}}},
        {"Macintosh pressed: black inside",
         {MacPush, Down},
         {{{20, 12}, kBlack}, {{20, 4}, kBlack}, {{4, 4}, kBack}}},
        {"Macintosh default: a ring three pixels wide",
         {MacPush, Up, true},
         {{{20, 0}, kBlack},
          {{20, 1}, kBlack},
          {{20, 2}, kBlack},
          {{20, 3}, kBack},
          {{0, 12}, kBlack},
          {{2, 12}, kBlack},
          {{3, 12}, kBack},
          {{39, 12}, kBlack},
          {{20, 23}, kBlack},
          {{0, 0}, kBack}}},
    };
    expectPixels(cases, kPushSize);
}

// From the near corner inwards the Windows check box reads shade at 3, frame at 4 and window at 5;
// from the far side, light at 15, face at 14 and window at 13. Pressed or disabled, the Windows
// and 3.1 check boxes are expected to have kFace inside. The plain 3.1 mark ends at (13, 13); when
// disabled, light shows one pixel beyond, at (14, 14). The radio dot of four spans 8 to 11 without
// its corners.
TEST_F(StandardLooks, BoxesLieInTheMiddleWithTheirMarks) {
    const LookCase cases[] = {
        {"Windows check box: 13 pixels from (3, 3)",
         {WindowsCheck, Up},
         {{{2, 3}, kBack},
          {{3, 2}, kBack},
          {{3, 3}, kShade},
          {{15, 3}, kLight},
          {{3, 15}, kLight},
          {{16, 16}, kBack},
          {{4, 4}, kFrame},
          {{14, 4}, kFace},
          {{5, 5}, kWindow},
          {{13, 13}, kWindow}}},
        {"Windows check box pressed", {WindowsCheck, Down}, {{{5, 5}, kFace}, {{9, 9}, kFace}}},
        {"Windows check box disabled", {WindowsCheck, Disabled}, {{{5, 5}, kFace}}},
        {"3.1 check box", {Windows31Check, Up}, {{{3, 3}, kShade}, {{4, 4}, kFrame}, {{5, 5}, kWindow}}},
        {"3.1 check box checked: six squares on each diagonal",
         {Windows31Check, UpChecked},
         {{{6, 6}, kInk},
          {{13, 13}, kInk},
          {{6, 13}, kInk},
          {{13, 6}, kInk},
          {{9, 9}, kInk},
          {{6, 9}, kWindow},
          {{9, 6}, kWindow},
          {{5, 5}, kWindow},
          {{14, 14}, kFace}}},
        {"3.1 check box disabled and checked: shade over light",
         {Windows31Check, DisabledChecked},
         {{{6, 6}, kShade}, {{14, 14}, kLight}, {{9, 9}, kShade}, {{5, 5}, kFace}}},
        {"3.1 check box pressed and checked",
         {Windows31Check, DownChecked},
         {{{5, 5}, kFace}, {{6, 6}, kInk}}},
        {"Windows radio: 12 pixels from (4, 4)",
         {WindowsRadio, Up},
         {{{4, 4}, kBack},
          {{8, 4}, kShade},
          {{4, 9}, kShade},
          {{8, 15}, kLight},
          {{15, 9}, kLight},
          {{8, 5}, kFrame},
          {{5, 9}, kFrame},
          {{8, 14}, kFace},
          {{14, 9}, kFace},
          {{9, 9}, kWindow}}},
        {"Windows radio checked: a round dot of four",
         {WindowsRadio, UpChecked},
         {{{9, 8}, kText},
          {{10, 8}, kText},
          {{8, 8}, kWindow},
          {{8, 9}, kText},
          {{11, 10}, kText},
          {{11, 11}, kWindow}}},
        {"Windows radio pressed", {WindowsRadio, Down}, {{{9, 9}, kFace}}},
        {"3.1 radio",
         {Windows31Radio, Up},
         {{{7, 3}, kShade}, {{7, 15}, kLight}, {{15, 9}, kLight}, {{7, 4}, kFrame}, {{9, 9}, kWindow}}},
        {"3.1 radio checked: a cross with a dark middle",
         {Windows31Radio, UpChecked},
         {{{9, 9}, kInk}, {{7, 9}, kShade}, {{9, 7}, kShade}, {{7, 7}, kWindow}, {{9, 12}, kWindow}}},
        {"3.1 radio disabled and checked: lit below and to the right",
         {Windows31Radio, DisabledChecked},
         {{{9, 9}, kShade}, {{9, 12}, kLight}, {{12, 9}, kLight}, {{7, 7}, kFace}}},
        {"Macintosh check box",
         {MacCheck, Up},
         {{{3, 3}, kBack}, {{4, 4}, kBlack}, {{15, 15}, kBlack}, {{5, 5}, kWhite}, {{9, 9}, kWhite}}},
        {"Macintosh check box pressed: a second outline",
         {MacCheck, Down},
         {{{5, 5}, kBlack}, {{14, 9}, kBlack}, {{6, 6}, kWhite}}},
        {"Macintosh check box checked: corner to corner",
         {MacCheck, UpChecked},
         {{{5, 5}, kBlack}, {{14, 14}, kBlack}, {{5, 14}, kBlack}, {{14, 5}, kBlack}, {{9, 5}, kWhite}}},
        {"Macintosh check box disabled",
         {MacCheck, DisabledChecked},
         {{{4, 4}, kMacGray}, {{5, 5}, kMacGray}}},
        {"Macintosh radio",
         {MacRadio, Up},
         {{{4, 4}, kBack}, {{8, 4}, kBlack}, {{4, 9}, kBlack}, {{5, 9}, kWhite}, {{9, 9}, kWhite}}},
        {"Macintosh radio pressed: a ring of two", {MacRadio, Down}, {{{5, 9}, kBlack}, {{6, 9}, kWhite}}},
        {"Macintosh radio checked",
         {MacRadio, UpChecked},
         {{{9, 9}, kBlack}, {{7, 9}, kBlack}, {{6, 9}, kWhite}, {{5, 9}, kWhite}}},
    };
    expectPixels(cases, kBoxCell);
}

TEST_F(StandardLooks, TheCheckMarkIsSevenStrokesOfThree) {
    // First row of each stroke, for columns 1 to 7, counted down from the top of the inside.
    // Column 1 starts at 5 + 3 = 8 and fills rows 8 to 10, column 3 reaches lowest with 10 to 12,
    // and column 7 ends the rise at 6 to 8.
    constexpr int kStarts[] = {3, 4, 5, 4, 3, 2, 1};
    constexpr Point kInside{5, 5};  // of the box at (3, 3)
    for (const ButtonState state : {UpChecked, OverChecked, DownChecked, DisabledChecked}) {
        const Bitmap canvas = drawn({WindowsCheck, state}, kBoxCell);
        // The mark is expected in kText in all four states, disabled included; what changes is the
        // ground around it.
        const Color inside = state == UpChecked || state == OverChecked ? kWindow : kFace;
        for (int column = 0; column <= 8; ++column) {
            const int x = kInside.x + column;
            // Columns 0 and 8 carry no stroke. Row 99 lies below 13, the last row read, so the
            // whole column must show the ground.
            const int from = column >= 1 && column <= 7 ? kInside.y + kStarts[column - 1] : 99;
            for (int y = kInside.y; y < kInside.y + 9; ++y)
                EXPECT_EQ(canvas.colorAt({x, y}), y >= from && y < from + 3 ? kText : inside)
                    << raw(state) << " at " << x << ", " << y;
        }
    }
}

TEST_F(StandardLooks, OverDrawsLikeUpAndNativeLikeWindows) {
    const auto same = [](const Look& a, const Look& b, Size size) {
        const Bitmap first = drawn(a, size);
        const Bitmap second = drawn(b, size);
        return std::ranges::equal(first.pixels(), second.pixels());
    };
    // The boxes are drawn at the push button's size here too; that is enough, as both pictures
    // share it and no fixed coordinates are used.
    for (const ButtonStyle style : {Windows31Push, MacPush, WindowsPush, WindowsCheck, WindowsRadio,
                                    Windows31Check, Windows31Radio, MacCheck, MacRadio}) {
        EXPECT_TRUE(same({style, Over}, {style, Up}, kPushSize)) << raw(style);
        EXPECT_TRUE(same({style, OverChecked}, {style, UpChecked}, kPushSize)) << raw(style);
        // The two checks above would also hold if nothing were drawn or the state were ignored;
        // this one would not.
        EXPECT_FALSE(same({style, Down}, {style, Up}, kPushSize)) << raw(style);
    }
    for (const ButtonState state : kButtonStates) {
        // Drawn as the default button, so that the extra outline is compared as well.
        EXPECT_TRUE(same({NativePush, state, true}, {WindowsPush, state, true}, kPushSize));
        EXPECT_TRUE(same({NativeCheck, state}, {WindowsCheck, state}, kBoxCell));
        EXPECT_TRUE(same({NativeRadio, state}, {WindowsRadio, state}, kBoxCell));
    }
}

}  // namespace
}  // namespace loom
