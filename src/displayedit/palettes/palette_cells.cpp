/*
 * Describes the palettes that are plain rows of cells: lines, fills, modes and alignments. Each
 * section joins a cell count, a column count and a cell size with three functions: one draws a
 * cell, one applies it to the selection, and one tells which cell matches the current attributes.
 * A cell is known by its index alone, so the tables that turn an index into a value, a picture or
 * a name must keep the same order.
 */
#include "displayedit/palettes/palette_cells.h"

#include "core/rectangles.h"
#include "core/text/string_table.h"
#include "displayedit/commands/arranging.h"
#include "graphics/shapes/fill_patterns.h"
#include "graphics/shapes/primitives.h"
#include "graphics/ui_fonts.h"
#include "platform/drawing/art.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text.h"

namespace loom {
namespace {

// In the string table.
constexpr int kLinesTitle = 8111;
constexpr int kFillsTitle = 8112;
constexpr int kModesTitle = 8113;
constexpr int kAlignTitle = 8115;
// The names of the modes follow from here in the order of kModes.
constexpr int kFirstModeName = 8121;

constexpr Color kInk = Color::hex(0x2B3442);

// Finds the cell that holds a value. Pen size 4 gives cell 3; size 3 is not in the table and gives
// none, as does an attribute that is not known for the whole selection.
template <typename Value, size_t kCount>
std::optional<int> cellOf(const Value (&values)[kCount], Value value, bool known) {
    const Value* found = std::ranges::find(values, value);
    return known && found != std::end(values) ? std::optional(int(found - values)) : std::nullopt;
}

void drawCentered(Dc dc, const Rect& box, std::string_view art) {
    drawArt(dc, rectCenterAt(box.center(), Rect::at({}, artSize(art))).topLeft(), art);
}

// ---- Lines

constexpr int kPenSizes[] = {0, 1, 2, 4, 8};
constexpr Arrows kArrows[] = {Arrows::None, Arrows::AtEnd, Arrows::AtStart, Arrows::Both};
constexpr Size kLineCell{52, 20};
constexpr int kLineInset = 7;

void drawPenSize(Dc dc, const Rect& cell, int index) {
    const int size = kPenSizes[index];
    const int top = cell.center().y - size / 2;
    // In a cell 20 high, size 8 fills from 6 to 14 below its top. Size 0 would have no height, so
    // it gets one row, in a checker pattern that sets it apart from size 1.
    const Rect line{cell.left + kLineInset, top, cell.right - kLineInset, top + std::max(size, 1)};
    fillRect(dc, line, size > 0 ? Brush::solid(kInk) : Brush::patterned(kCheckerPattern));
}

void drawArrows(Dc dc, const Rect& cell, int index) {
    const int y = cell.center().y;
    gfxDrawLine(dc, {.arrows = kArrows[index], .fillColor = kInk, .penColor = kInk},
                {cell.left + kLineInset, y}, {cell.right - kLineInset - 1, y}, kWhite);
}

const CellSection kPenSection{
    std::ssize(kPenSizes),
    1,
    kLineCell,
    drawPenSize,
    [](int cell) {
        // The pen becomes equally wide and high; the lookup below compares the width alone.
        tbSetAttributes(Attribute::PenSize, {{.penSize = {kPenSizes[cell], kPenSizes[cell]}}});
    },
    [](const KnownAttributes& now) {
        return cellOf(kPenSizes, now.style.penSize.width, now.known.has(Attribute::PenSize));
    }};

const CellSection kArrowSection{
    std::ssize(kArrows),
    1,
    kLineCell,
    drawArrows,
    [](int cell) { tbSetAttributes(Attribute::Arrows, {{.arrows = kArrows[cell]}}); },
    [](const KnownAttributes& now) {
        return cellOf(kArrows, now.style.arrows, now.known.has(Attribute::Arrows));
    }};

// ---- Fills

constexpr int kFillColumns = 4;
constexpr Size kFillCell{20, 20};
constexpr int kSwatchInset = 2;

// Cell 0 is no fill. The ink colour serves the swatch: the section applies just the fill switch
// and the pattern, so the objects keep their own colour.
GraphicStyle fillOf(int cell) {
    return {
        .fillOn = cell > 0, .fillColor = kInk, .fillPattern = fillPatternGet(cell).value_or(kSolidPattern)};
}

void drawFill(Dc dc, const Rect& cell, int index) {
    // With the fill off, a swatch would be an empty frame, so this cell has a picture instead.
    if (index == 0) return drawCentered(dc, cell, "palettes/no_fill");
    GraphicStyle swatch = fillOf(index);
    swatch.penColor = kInk;
    gfxDrawRect(dc, swatch, cell.inflated(-kSwatchInset), kWhite);
}

std::optional<int> shownFill(const KnownAttributes& now) {
    if (!now.known.has(Attribute::FillOn)) return std::nullopt;
    // With the fill off, the pattern does not matter, even when the selection has several.
    if (!now.style.fillOn) return 0;
    // Pattern numbers count from 1 and 0 stands for none, so number 3 marks cell 2. Several
    // patterns in the selection also give 0 and mark nothing.
    const int number = now.known.has(Attribute::FillPattern) ? fillPatternFind(now.style.fillPattern) : 0;
    return number > 0 ? std::optional(number - 1) : std::nullopt;
}

const CellSection kFillSection{
    kFillPatternCount,
    kFillColumns,
    kFillCell,
    drawFill,
    [](int cell) { tbSetAttributes(Attribute::FillOn | Attribute::FillPattern, {fillOf(cell)}); },
    shownFill};

// ---- Modes

constexpr DrawMode kModes[] = {DrawMode::Opaque,  DrawMode::Matted, DrawMode::Transparent,
                               DrawMode::Inverse, DrawMode::Erase,  DrawMode::Alpha};
// Runs parallel to kModes: a mode added there needs its picture here and its name in the string
// table at the same position.
constexpr std::string_view kModeArt[] = {"palettes/opaque",  "palettes/matted", "palettes/transparent",
                                         "palettes/inverse", "palettes/erase",  "palettes/alpha"};
constexpr Size kModeCell{74, 40};
constexpr int kModeLabelHeight = 15;

void drawMode(Dc dc, const Rect& cell, int index) {
    // The label takes the lowest 15 of the cell's 40 pixels, and the picture is centred between 2
    // and 25.
    const int labelTop = cell.bottom - kModeLabelHeight;
    drawCentered(dc, {cell.left, cell.top + kSwatchInset, cell.right, labelTop}, kModeArt[index]);
    // Puts the font and text colour back at the end, so that they do not leak into later drawing.
    const DcSaver saved(dc);
    uiFontSelect(dc, UiFont::Label);
    setTextColor(dc, kInk);
    drawText(dc, {cell.left, labelTop, cell.right, cell.bottom}, strLoadText(kFirstModeName, index),
             {.alignX = AlignX::Center});
}

const CellSection kModeSection{std::ssize(kModes),
                               1,
                               kModeCell,
                               drawMode,
                               [](int cell) { tbSetAttributes(Attribute::Mode, {{.mode = kModes[cell]}}); },
                               [](const KnownAttributes& now) {
                                   return cellOf(kModes, now.style.mode, now.known.has(Attribute::Mode));
                               }};

// ---- Alignments

constexpr std::string_view kAlignArt[] = {
    "palettes/align_left",  "palettes/align_top",    "palettes/align_center_x", "palettes/align_center_y",
    "palettes/align_right", "palettes/align_bottom", "palettes/spread_x",       "palettes/spread_y"};
constexpr Size kAlignCell{39, 34};

// The cell is added to Alignment::Left, so the pictures must follow the order of that enum: cell 2
// is Left + 2. An alignment is an action and not an attribute of the selection, so no cell is ever
// marked.
const CellSection kAlignSection{
    std::ssize(kAlignArt),
    2,
    kAlignCell,
    [](Dc dc, const Rect& cell, int index) { drawCentered(dc, cell, kAlignArt[index]); },
    [](int cell) { tbAlign(Alignment(raw(Alignment::Left) + cell)); },
    [](const KnownAttributes&) { return std::optional<int>(); }};

}  // namespace

std::span<const CellPalette> cellPalettes() {
    // Static, so that the span handed out stays valid after the return.
    static const CellPalette palettes[] = {
        {"lines", kLinesTitle, WindowType::LinesPalette, PalettePlace::Lines, {kPenSection, kArrowSection}},
        {"fills", kFillsTitle, WindowType::FillsPalette, PalettePlace::Fills, {kFillSection}},
        {"modes", kModesTitle, WindowType::ModesPalette, PalettePlace::Modes, {kModeSection}},
        {"align", kAlignTitle, WindowType::AlignPalette, PalettePlace::Align, {kAlignSection}},
    };
    return palettes;
}

}  // namespace loom
