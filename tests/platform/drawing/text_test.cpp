/*
 * Checks how font requests are resolved and how text is measured and drawn. Measurements are
 * mostly compared with multiples of a fixed-pitch character's width, so that they hold whatever
 * the font's real size. Drawn text is judged by its pixels: the bounds of its ink, whether it has
 * gray, or equality with another bitmap. A bitmap face installed before the tests run serves the
 * question of which faces have sizes of their own.
 */
#include "platform/drawing/text.h"

#include <gtest/gtest.h>

#include "support/bitmap_face.h"
#include "support/pixel_art.h"

namespace loom {
namespace {

// The sizes given here are reported by fontBitmapSizes as 9 and 12, three quarters of each, the
// ratio of points to pixels at 96 pixels to the inch.
const BitmapFaceInstall pixelface("Pixelface", {12, 16});

bool hasGray(const Bitmap& bitmap) {
    return std::ranges::any_of(artOfBitmap(bitmap),
                               [](const std::string& row) { return row.find('?') != row.npos; });
}

TEST(Fonts, HeightsAndFacesAreUnderstood) {
    const FontMetrics& byCharacter = fontMetrics(fontFor({"Arial", -16}));
    // A negative height asks for the characters without their internal leading, a positive one for
    // the whole cell, which may come out one less.
    EXPECT_EQ(byCharacter.height - byCharacter.internalLeading, 16);
    for (const int cell : {13, 14, 20, 24})
        EXPECT_NEAR(fontMetrics(fontFor({"Helv", cell})).height, cell - 0.5, 0.5);

    const Font fixed = fontFor({"courier new", -16});
    EXPECT_EQ(textWidth(fixed, "iii"), textWidth(fixed, "WWW"));
    // The one pixel left after three characters does not admit a fourth.
    EXPECT_EQ(textFitCount(fixed, "abcdef", 3 * charWidth(fixed, 'a') + 1), 3u);
    EXPECT_TRUE(findInstalledFontFace("LIBERATION sans"));
    EXPECT_FALSE(findInstalledFontFace("Helv"));
}

TEST(Fonts, OnlyAFaceMadeOfBitmapsHasSizesOfItsOwn) {
    EXPECT_EQ(fontBitmapSizes("PIXELFACE"), (std::vector<int>{9, 12}));
    for (const std::string_view face : {"Liberation Sans", "Helv", "No Such Face", ""})
        EXPECT_TRUE(fontBitmapSizes(face).empty()) << face;
}

TEST(Text, PiecesLookLikeTheWhole) {
    const Bitmap whole = whiteBitmap({90, 24}), pieces = whole.clone();
    const OwnedDc wholeDc(whole), piecesDc(pieces);
    // Keeps the second piece's background from painting over ink of the first that reaches past
    // its width.
    setBackgroundMode(piecesDc, BackgroundMode::Transparent);
    textOut(wholeDc, {2, 2}, "AVA\xDC fi");
    textOut(piecesDc, {2, 2}, "AV");
    // The cut falls between V and A, so kerning applied across it in the whole text would show as
    // a difference.
    textOut(piecesDc, {2 + textWidth(piecesDc, "AV"), 2}, "A\xDC fi");
    EXPECT_FALSE(inkBounds(whole).empty());
    EXPECT_TRUE(std::ranges::equal(whole.pixels(), pieces.pixels()));
}

TEST(Text, StandsOnTheBaselineSmoothedOrNot) {
    for (const int size : {20, 300}) {
        for (const bool smooth : {false, true}) {
            const Bitmap bitmap = whiteBitmap({300, 320});
            const OwnedDc dc(bitmap);
            setFont(dc, fontFor({"Arial", -size}));
            setTextAnchor(dc, TextAnchorX::Left, TextAnchorY::Baseline);
            setTextSmoothing(dc, smooth);
            textOut(dc, {5, 300}, "A");
            // An A has no descender, and bottom is exclusive: the last inked row is 299.
            EXPECT_EQ(inkBounds(bitmap).bottom, 300);
            EXPECT_EQ(hasGray(bitmap), smooth);
        }
    }
}

TEST(Text, LayoutWrapsShortensAndHidesMnemonics) {
    const Font font = fontFor({"Courier", -16});
    const int width = charWidth(font, 'x'), height = fontMetrics(font).height;
    // "one two" takes 7 of the 8 columns and "three" no longer fits; with the empty line and
    // "four" that makes 4 lines.
    EXPECT_EQ(measureText(font, "one two three\r\n\nfour", 8 * width, {.flow = TextFlow::Wrapped}),
              (Size{7 * width, 4 * height}));
    EXPECT_EQ(measureText(font, "a long title", 8 * width + 2, {.ellipsis = true}).width, 8 * width);
    // The single mark vanishes and the doubled one counts once: "Save & go" has 9 characters.
    EXPECT_EQ(measureText(font, "&Save && go", 0, {.mnemonics = true}).width, 9 * width);
    // The tab moves on to column 8, and b makes it 9.
    EXPECT_EQ(measureText(font, "a\tb", 0).width, 9 * width);
}

}  // namespace
}  // namespace loom
