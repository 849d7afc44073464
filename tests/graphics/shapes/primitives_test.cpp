#include "graphics/shapes/primitives.h"

#include <gtest/gtest.h>

#include <fstream>

#include "graphics/shapes/fill_patterns.h"
#include "platform/drawing/image_codec.h"
#include "platform/drawing/shapes.h"
#include "support/pixel_art.h"

namespace loom {
namespace {

constexpr Color kRed = Color::hex(0xD03030);
constexpr Color kBlue = Color::hex(0x2040C0);
constexpr Color kBehind = Color::hex(0x80D0A0);
constexpr Color kErase = Color::hex(0xFFF0C0);
constexpr Color kInvertedBehind = Color::hex(~0x80D0A0u);

using ShapeDrawing = void (*)(Dc, const GraphicStyle&, const Rect&);

const ShapeDrawing kShapes[] = {
    [](Dc dc, const GraphicStyle& style, const Rect& r) { gfxDrawRect(dc, style, r, kErase); },
    [](Dc dc, const GraphicStyle& style, const Rect& r) { gfxDrawOval(dc, style, r, kErase); },
    [](Dc dc, const GraphicStyle& style, const Rect& r) {
        gfxDrawRoundRect(dc, style, r, {20, 20}, kErase);
    },
    [](Dc dc, const GraphicStyle& style, const Rect& r) {
        gfxDrawPie(dc, style, r, {r.right, r.top}, r.bottomRight(), kErase);
    },
    [](Dc dc, const GraphicStyle& style, const Rect& r) {
        gfxDrawArc(dc, style, r, {r.right, r.top}, r.bottomRight(), kErase);
    },
    [](Dc dc, const GraphicStyle& style, const Rect& r) {
        const Rect in = r.inflated(-4);
        const Point open[] = {{in.left, in.bottom}, {in.center().x, in.top}, in.bottomRight()};
        gfxDrawPolygon(dc, style, open, kErase);
    },
};

/// The shapes in rows of modes and columns of pens, then the patterns and the arrows.
class ShapeSheet {
public:
    static constexpr int kCell = 56;
    static constexpr int kPens[] = {0, 1, 4};
    static constexpr DrawMode kModes[] = {DrawMode::Opaque, DrawMode::Matted, DrawMode::Transparent,
                                          DrawMode::Inverse, DrawMode::Erase};

    static Rect cell(int column, int row) {
        return Rect::at({column * kCell, row * kCell}, {kCell, kCell}).inflated(-4);
    }

    ShapeSheet() {
        bitmap.fill(kBehind);
        int row = 0;
        for (const DrawMode mode : kModes) drawShapes(mode, row++);
        for (int entry = 0; entry < kFillPatternCount; ++entry)
            gfxDrawRect(dc_, {.fillPattern = *fillPatternGet(entry)}, cell(entry % 18, row + entry / 18),
                        kErase);
        drawArrows(row + 2);
    }

    const Bitmap bitmap{{18 * kCell, 10 * kCell}};

private:
    void drawShapes(DrawMode mode, int row) {
        GraphicStyle style{
            .mode = mode, .fillColor = kRed, .fillPattern = kCheckerPattern, .penColor = kBlue};
        int column = 0;
        for (const int pen : kPens) {
            style.penOn = pen > 0;
            style.penSize = {pen, pen};
            for (const ShapeDrawing draw : kShapes) draw(dc_, style, cell(column++, row));
        }
    }

    void drawArrows(int row) {
        for (int pen = 1; pen <= 6; ++pen) {
            const Point center = cell(3 * pen - 2, row + 1).center();
            const GraphicStyle style{.arrows = Arrows(pen % 3 + 1), .penSize = {pen, pen}};
            for (const Point to :
                 {Point{75, 0}, {60, 60}, {0, -75}, {-70, 30}, {-30, 70}, {-55, -55}, {60, -40}})
                gfxDrawLine(dc_, style, center + Point{to.x / 5, to.y / 5}, center + to, kErase);
        }
    }

    OwnedDc dc_{bitmap};
};

// To look at the sheet, name a PNG file in COURSELOOM_SHAPE_SHEET.
TEST(StyledShapes, EveryShapeTreatsPatternAndBackgroundByItsMode) {
    const ShapeSheet sheet;
    if (const char* path = std::getenv("COURSELOOM_SHAPE_SHEET"))
        std::ofstream(path, std::ios::binary) << asText(encodeImage(sheet.bitmap));

    const struct {
        Color foreground, background, pen;
    } modes[] = {{kRed, kWhite, kBlue},
                 {kRed, kWhite, kBlue},
                 {kRed, kBehind, kBlue},
                 {kInvertedBehind, kBehind, kInvertedBehind},
                 {kErase, kBehind, kErase}};
    for (int row = 0; const auto& mode : modes) {
        for (int column = 0; column < 18; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            const Rect cell = ShapeSheet::cell(column, row);
            const Point inside = cell.center() + Point{-6, 6};
            EXPECT_EQ(sheet.bitmap.colorAt(inside), mode.foreground);
            EXPECT_EQ(sheet.bitmap.colorAt(inside + Point{1, 0}), mode.background);
            const bool hasPen = column >= 6;
            const bool isWholeShape = column % 6 < 4;  // Open ones are stroked over their fill.
            if (hasPen && isWholeShape) {
                EXPECT_EQ(sheet.bitmap.colorAt({cell.left, cell.center().y}), mode.pen);
            }
        }
        ++row;
    }
}

TEST(StyledShapes, StrokesOfAnyWidthFillTheirRectangleExactly) {
    const Rect rect{10, 10, 50, 40};
    for (int pen = 0; pen <= 6; ++pen) {
        for (const ShapeDrawing draw : std::span(kShapes).first(3)) {
            const Bitmap bitmap = whiteBitmap({60, 50});
            draw(OwnedDc(bitmap), {.penOn = pen > 0, .penSize = {pen, pen}}, rect);
            EXPECT_EQ(inkBounds(bitmap), rect) << "pen " << pen;
        }
    }
}

TEST(StyledShapes, OnlyAWhitePatternBackgroundIsTransparent) {
    const Bitmap bitmap({8, 8});
    const GraphicStyle style{
        .mode = DrawMode::Transparent, .fillBackground = kBlue, .fillPattern = kCheckerPattern};
    gfxDrawRect(OwnedDc(bitmap), style, bitmap.bounds(), kErase);
    EXPECT_EQ(bitmap.colorAt({3, 2}), kBlue);
}

TEST(StyledShapes, AnOpenPolygonIsFilledButNotOutlinedAlongItsMissingEdge) {
    const Bitmap bitmap = whiteBitmap({40, 40});
    const Point points[] = {{5, 5}, {20, 35}, {35, 5}};
    gfxDrawPolygon(OwnedDc(bitmap), {.fillColor = kRed}, points, kErase);
    EXPECT_EQ(bitmap.colorAt({20, 5}), kRed);
    EXPECT_EQ(bitmap.colorAt({20, 35}), kBlack);
}

Rect inkOfLine(Point from, Point to, int pen, Arrows arrows) {
    const Bitmap bitmap = whiteBitmap({140, 140});
    gfxDrawLine(OwnedDc(bitmap), {.arrows = arrows, .penSize = {pen, pen}}, from, to, kErase);
    return inkBounds(bitmap);
}

TEST(StyledLines, IncludeBothEndsAndGetHeadsOnlyWhenLongEnough) {
    EXPECT_EQ(inkOfLine({10, 10}, {30, 17}, 1, Arrows::None), (Rect{10, 10, 31, 18}));
    EXPECT_EQ(inkOfLine({10, 10}, {30, 10}, 3, Arrows::None), (Rect{9, 9, 32, 12}));
    EXPECT_EQ(inkOfLine({10, 10}, {25, 10}, 1, Arrows::Both).height(), 1);
    EXPECT_GT(inkOfLine({10, 10}, {25, 10}, 1, Arrows::AtEnd).height(), 4);
    EXPECT_TRUE(inkOfLine({10, 10}, {25, 10}, 0, Arrows::AtEnd).empty());
}

TEST(StyledLines, StayInsideTheirBounds) {
    const Point from{70, 70};
    for (const int pen : {1, 2, 3, 6}) {
        for (const Point to : {Point{125, 70}, {70, 15}, {20, 100}, {120, 120}, {15, 68}}) {
            for (const Arrows arrows : {Arrows::None, Arrows::Both})
                EXPECT_TRUE(lineBoundsRect(from, to, pen, arrows).contains(inkOfLine(from, to, pen, arrows)))
                    << pen;
        }
    }
}

TEST(FillPatterns, AreFoundByTheirCell) {
    EXPECT_EQ(fillPatternFind(kSolidPattern), kSolidFillEntry + 1);
    EXPECT_EQ(fillPatternFind(kBackgroundPattern), 4);
    EXPECT_EQ(fillPatternFind({1, 2, 3}), 0);
    EXPECT_FALSE(fillPatternGet(kFillPatternCount));
}

}  // namespace
}  // namespace loom
