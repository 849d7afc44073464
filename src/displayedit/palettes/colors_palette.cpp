// A grid of the program's palette, above three wells that say what its colours are chosen for.
#include "core/text/string_table.h"
#include "displayedit/objects/attributes.h"
#include "displayedit/palettes/palette_window.h"
#include "displayedit/palettes/palettes.h"
#include "displayedit/session/session.h"
#include "graphics/colors/program_palette.h"
#include "graphics/ui_fonts.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "toolkit/controls/picture_area.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/windoid.h"

namespace loom {
namespace {

constexpr char kColorsClass[] = "colors";
// In the string table.
constexpr int kColorsTitle = 8114;
// The names of the wells follow from here in the order of ColorRole.
constexpr int kFirstWellName = 8141;

constexpr int kGridItem = 1;
constexpr int kColumns = 16;
constexpr int kPitch = 11;
// Sixteen cells of 11 pixels, each with its leading line, and one closing line: 16 * 11 + 1 = 177.
constexpr int kGridSide = kColumns * kPitch + 1;
constexpr Rect kGrid{0, 0, kGridSide, kGridSide};

constexpr int kWellCount = 3;
// 177 / 3 = 59 pixels for each well, with nothing left over.
constexpr Size kWellArea{kGrid.right / kWellCount, 44};
constexpr Rect kSwatch{12, 6, kWellArea.width - 12, 26};
constexpr int kLabelTop = 28;

// Kept as the window's data, so the chosen well outlasts a single message.
struct Wells {
    /// By `ColorRole`; nothing where the selection has several.
    std::array<std::optional<Color>, kWellCount> colors;
    ColorRole current = ColorRole::Fill;
};

// The wells stand in a row below the grid: well 1 begins at x 59, y 177.
Rect wellRect(int well) { return Rect::at({well * kWellArea.width, kGrid.bottom}, kWellArea); }
Palette shownPalette() { return colorPalette() ? colorPalette() : colorDefaultLogPalette(); }

/// The text of a dialog, when that is what the author is working on.
DlgTextTarget* dialogText() { return tbIsEditing() ? nullptr : dlgTextTarget(wndTopChild()); }

void paintWells(Window window, const Wells& wells) {
    const PaintScope scope(window);
    const Dc dc = scope.dc();
    fillRect(dc, clientRect(window), systemColor(SystemColor::ButtonFace));
    uiFontSelect(dc, UiFont::Label);
    setTextColor(dc, systemColor(SystemColor::ButtonText));
    for (int well = 0; well < kWellCount; ++well) {
        const Rect area = wellRect(well);
        const Rect swatch = kSwatch.moved(area.topLeft());
        // The fills go from the largest to the smallest, so that a white ring remains between the
        // frame of the chosen well and its swatch.
        if (ColorRole(well) == wells.current) fillRect(dc, swatch.inflated(3), kChosenFrameColor);
        fillRect(dc, swatch.inflated(1), kWhite);
        // A colour that differs within the selection is shown as white.
        fillRect(dc, swatch, wells.colors[well].value_or(kWhite).plain());
        frameRect(dc, swatch, kBlack);
        drawText(dc, {area.left, area.top + kLabelTop, area.right, area.bottom},
                 strLoadText(kFirstWellName, well), {.alignX = AlignX::Center});
    }
}

/// Some colours are in the palette twice: the mark stays on the one that was clicked.
void markInGrid(Window grid, std::optional<Color> color) {
    const Palette palette = shownPalette();
    // Cells count from 1 and 0 means no mark, while palette indexes count from 0: cell 18 is index
    // 17.
    const int marked = pictureAreaSelection(grid);
    if (color && marked > 0 && palette.colorAt(marked - 1).plain() == color->plain()) return;
    // A colour that the palette lacks is marked at its nearest entry; an unknown one clears the
    // mark.
    pictureAreaSelect(grid, kGridItem, color ? int(palette.nearestIndex(color->plain())) + 1 : 0);
}

void showSelection(Window window, Wells& wells) {
    const KnownAttributes now = tbGetAttributes();
    const auto known = [&](Attribute attribute, Color color) {
        return now.known.has(attribute) ? std::optional(color) : std::nullopt;
    };
    // The order must be that of ColorRole, whose value serves as the index into this array.
    wells.colors = {known(Attribute::PenColor, now.style.penColor),
                    known(Attribute::FillColor, now.style.fillColor),
                    known(Attribute::FillBackground, now.style.fillBackground)};
    // Dialog text has one colour, so the other wells become empty and the pen well is chosen. It
    // stays chosen afterwards until another well is clicked.
    if (const DlgTextTarget* text = dialogText()) wells = {{text->textColor()}, ColorRole::Pen};

    markInGrid(childWindowById(window, kGridItem), wells.colors[raw(wells.current)]);
    invalidateWindow(window, false);
}

void choose(int cell, ColorRole role) {
    if (cell < 1) return;
    const Color color = shownPalette().colorAt(cell - 1);
    // An edited display takes the colour for the role of the chosen well; dialog text has no
    // roles, so there the role is ignored.
    if (tbIsEditing()) return tbApplyColour(color, role);
    if (DlgTextTarget* text = dialogText()) text->setTextColor(color);
}

Answer tbColorsPaletteProc(const Message& message) {
    if (const std::optional<Answer> answer = tbPaletteProc(message)) return *answer;
    Wells* wells = windowData<Wells>(message.window);
    // Messages that arrive before the data is attached, such as those during creation, get the
    // plain handling.
    if (!wells) return windoidProc(message);
    if (message.id == Msg::Paint) {
        paintWells(message.window, *wells);
        return 0;
    }
    // A click in the grid, a click on a well and a refresh request all end in showSelection, so
    // the wells show what the selection really has after the change.
    if (message.id == Msg::Command) {
        choose(pictureAreaSelection(message.control()), wells->current);
    } else if (message.id == Msg::LeftDown) {
        // A click at x 130 gives 130 / 59 = 2, the last well. The clamp keeps x 177 and beyond
        // from giving an index past the array.
        wells->current = ColorRole(std::clamp(message.point.x / kWellArea.width, 0, kWellCount - 1));
    } else if (message.id != kMsgRefreshPalette) {
        return windoidProc(message);
    }
    showSelection(message.window, *wells);
    return 0;
}

Bitmap gridPicture() {
    const Bitmap picture(kGrid.size());
    const OwnedDc dc(picture);
    const Palette palette = shownPalette();
    fillRect(dc, kGrid, kWhite);
    for (int index = 0; index < kColumns * kColumns; ++index) {
        // Index 17 is column 1, row 1, so its corner is at 12, 12. The white left between the
        // squares forms the grid lines.
        const Point corner{1 + index % kColumns * kPitch, 1 + index / kColumns * kPitch};
        fillRect(dc, Rect::at(corner, {kPitch - 1, kPitch - 1}), palette.colorAt(index));
    }
    return picture;
}

Window tbOpenColorsPalette(const WindowRequest& request) {
    const Window window = tbCreatePalette({kColorsClass,
                                           strLoadText(kColorsTitle),
                                           WindowType::ColorsPalette,
                                           request.id,
                                           PalettePlace::Colors,
                                           {kGrid.right, wellRect(0).bottom}});
    if (!window) return {};
    const Window grid = pictureAreaCreate(window, kGridItem, kGrid, {}, kColorGridClass);
    // The cell size and line width must match those of gridPicture, or a click would choose a
    // colour other than the one under it.
    pictureAreaAddGrid(grid, kGridItem, {.rect = kGrid, .cell = {kPitch - 1, kPitch - 1}, .lineWidth = 1});
    pictureAreaSetPicture(grid, gridPicture());
    // Comes after the grid is created, since showSelection looks it up by its id to place the
    // mark.
    showSelection(window, *attachWindowData<Wells>(window));
    windoidShow(window, true);
    return {};
}

}  // namespace

void tbRegisterColorsPalette() {
    registerWindowClass({.name = kColorsClass, .proc = tbColorsPaletteProc});
    windSetOpener(WindowType::ColorsPalette, tbOpenColorsPalette);
}

}  // namespace loom
