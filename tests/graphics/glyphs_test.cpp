/*
 * Draws one icon twice at the same spot of a 40 by 40 bitmap, first plain and then selected, and
 * reads single pixels back to tell paper from ink.
 */
#include "graphics/glyphs/glyphs.h"

#include <gtest/gtest.h>

#include "platform/drawing/dc.h"

namespace loom {
namespace {

TEST(Glyphs, AnIconHangsFromItsHotSpotAndIsFilledWithItsColour) {
    constexpr Color kOrange = Color::hex(0xFF9800);
    constexpr Point kTop{20, 10};
    constexpr Point kPaper{14, 15};
    constexpr Point kInk{20, 13};
    const Bitmap sheet({40, 40});
    const OwnedDc dc(sheet);
    const auto colorAt = [&](Point p) { return colorOf(sheet.pixels()[p.y * sheet.width() + p.x]); };

    symdimDrawColored(dc, Glyph::Calc, kTop, {.color = kOrange});
    // The bitmap starts out black, so this shows that nothing is drawn above the hot spot.
    EXPECT_EQ(colorAt(kTop - Point{0, 1}), kBlack);
    EXPECT_NE(colorAt(kTop), kBlack);
    EXPECT_EQ(colorAt(kPaper), kOrange);

    symdimDrawColored(dc, Glyph::Calc, kTop, {.color = kOrange, .selected = true});
    EXPECT_NE(colorAt(kPaper), kOrange);
    EXPECT_EQ(colorAt(kInk), kOrange);
}

}  // namespace
}  // namespace loom
