/*
 * Draws shapes on small white bitmaps and compares the pixels with pictures written as rows of
 * text, where '#' is ink and '.' is white. Most cases pass a drawing callback to one helper, which
 * owns the bitmap and reads it back once the callback is done. The region and focus rectangle
 * cases do without that helper, asking about single points or about the bounds of the ink.
 */
#include "platform/drawing/shapes.h"

#include <gtest/gtest.h>

#include "support/pixel_art.h"

namespace loom {
namespace {

using Drawing = std::function<void(Dc)>;

// The context is a temporary that ends with the draw call, so it is gone before the bitmap is
// read.
PixelArt drawn(Size size, const Drawing& draw) {
    const Bitmap bitmap = whiteBitmap(size);
    draw(OwnedDc(bitmap));
    return artOfBitmap(bitmap);
}

TEST(Shapes, RectanglesLeaveOutTheRightAndBottomEdges) {
    EXPECT_EQ(drawn({5, 4},
                    [](Dc dc) {
                        drawRectangle(dc, {0, 0, 4, 3});
                    }),
              (PixelArt{"####.", "#..#.", "####.", "....."}));
    const auto withoutPen = [](Dc dc) {
        // Without a pen the fill loses one more column and row: the same rectangle covers 3 by 2
        // pixels here, against 4 by 3 with its outline.
        setPen(dc, Pen::none());
        setBrush(dc, Brush::solid(kBlack));
        drawRectangle(dc, {0, 0, 4, 3});
    };
    EXPECT_EQ(drawn({4, 3}, withoutPen), (PixelArt{"###.", "###.", "...."}));
}

TEST(Shapes, LinesLeaveOutTheirLastPoint) {
    EXPECT_EQ(drawn({7, 3},
                    [](Dc dc) {
                        drawLine(dc, {0, 0}, {6, 2});
                    }),
              (PixelArt{"##.....", "..###..", ".....#."}));
    // Drawn upwards, the line inks rows 2 and 1 and leaves out row 0, so it is the end point that
    // is dropped, not the lower one.
    EXPECT_EQ(drawn({1, 4}, [](Dc dc) { drawLine(dc, {0, 2}, {0, 0}); }), (PixelArt{".", "#", "#", "."}));
}

TEST(Shapes, CirclesAreRoundAndArcsRunCounterClockwise) {
    EXPECT_EQ(drawn({7, 7},
                    [](Dc dc) {
                        drawEllipse(dc, {0, 0, 7, 7});
                    }),
              (PixelArt{"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}));
    EXPECT_EQ(drawn({7, 5},
                    [](Dc dc) {
                        // Both points lie outside the box and just give directions from its
                        // centre: from the right round to the top, which is the upper right
                        // quarter.
                        drawArc(dc, {0, 0, 7, 7}, {9, 3}, {3, -5});
                    }),
              (PixelArt{"...##..", ".....#.", "......#", "......#", "......."}));
}

TEST(Shapes, FillRulesDifferInsideAStar) {
    const std::vector<Point> star{{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
    // The outline winds twice around the star's middle: an even count is outside for one rule, a
    // count other than zero is inside for the other.
    EXPECT_FALSE(polygonRegion(star, FillRule::EvenOdd).contains({20, 20}));
    EXPECT_TRUE(polygonRegion(star, FillRule::Winding).contains({20, 20}));
}

TEST(Shapes, NoPixelIsTouchedTwice) {
    const std::vector<Point> bowTie{{5, 5}, {35, 30}, {35, 5}, {5, 30}};
    const std::vector<Drawing> shapes{
        [](Dc dc) {
            drawRectangle(dc, {5, 5, 35, 30});
        },
        [](Dc dc) {
            drawRoundRect(dc, {5, 5, 35, 30}, {14, 9});
        },
        [](Dc dc) {
            drawEllipse(dc, {5, 5, 36, 12});
        },
        [](Dc dc) {
            drawPie(dc, {5, 5, 35, 30}, {40, 0}, {40, 40});
        },
        [&](Dc dc) { drawPolygon(dc, bowTie); },
        [&](Dc dc) { drawPolyline(dc, bowTie); },
    };
    for (const Drawing& shape : shapes) {
        for (const int width : {1, 2, 5}) {
            const auto withMix = [&](Mix mix) {
                return drawn({40, 40}, [&](Dc dc) {
                    setPen(dc, {kBlack, width});
                    setBrush(dc, Brush::solid(kBlack));
                    setMix(dc, mix);
                    shape(dc);
                });
            };
            // Inverting a white pixel once gives black, as copying does; a second touch would turn
            // it white again.
            EXPECT_EQ(withMix(Mix::Invert), withMix(Mix::Copy));
        }
    }
}

TEST(Shapes, HugeShapesAreClippedNotWalked) {
    // Each coordinate fits an int, but the box's width of 4'000'000'000 does not.
    constexpr int kFar = 2'000'000'000;
    const auto draw = [](Dc dc) {
        drawEllipse(dc, {-kFar, -kFar, kFar, kFar});
        drawLine(dc, {-kFar, -kFar}, {kFar, kFar});
    };
    EXPECT_EQ(drawn({2, 2}, draw), (PixelArt{"#.", ".#"}));
}

TEST(Shapes, AFocusRectangleDrawnTwiceIsGone) {
    const Bitmap bitmap = whiteBitmap({8, 6});
    const OwnedDc dc(bitmap);
    drawFocusRect(dc, bitmap.bounds());
    EXPECT_EQ(inkBounds(bitmap), bitmap.bounds());
    drawFocusRect(dc, bitmap.bounds());
    EXPECT_TRUE(inkBounds(bitmap).empty());
}

}  // namespace
}  // namespace loom
