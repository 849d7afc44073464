/*
 * Draws a palette as a 16 by 16 grid of colour cells and runs a modal dialog around it. The dialog
 * marks the cell nearest to the starting colour, then turns each click on the grid back into a
 * palette colour, which it keeps, shows in the swatch and passes to the callback. Setting up a
 * grid defines its cells and draws them, so a later change of palette needs only the redraw.
 */
#include "dialogs/pickers/color_dialog.h"

#include "core/text/string_table.h"
#include "dialogs/properties/property_frame.h"
#include "graphics/colors/course_colors.h"
#include "graphics/colors/program_palette.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/shapes.h"
#include "toolkit/controls/picture_area.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

enum Item { kGrid = 3, kSwatch = 4 };

constexpr int kSide = 16;
constexpr int kPitch = 16;
constexpr int kLineWidth = 2;
constexpr Size kCell{kPitch - kLineWidth, kPitch - kLineWidth};
// The extra line width closes the grid on the right and at the bottom: 16 * 16 + 2 = 258 pixels a
// side.
constexpr Rect kGridRect{0, 0, kSide* kPitch + kLineWidth, kSide* kPitch + kLineWidth};

// Index 17 is column 1 of row 1, so its cell starts at 2 + 1 * 16 = 18 both ways and is 14 pixels
// wide and high.
Rect cellRect(int index) {
    return Rect::at({kLineWidth + index % kSide * kPitch, kLineWidth + index / kSide * kPitch}, kCell);
}

/// The chroma key, through which video shows, is marked by two inverted quarters.
Bitmap gridPicture(const Palette& palette) {
    const Bitmap picture(kGridRect.size());
    const OwnedDc dc(picture);
    // The white ground stays visible between the cells as the grid lines, so it has to be painted
    // before them.
    fillRect(dc, kGridRect, kWhite);
    for (int index = 0; index < kSide * kSide; ++index) fillRect(dc, cellRect(index), palette.colorAt(index));
    const Rect key = cellRect(int(palette.nearestIndex(colorFileChromaKey().plain())));
    invertRect(dc, Rect::between(key.topLeft(), key.center()));
    invertRect(dc, Rect::between(key.center(), key.bottomRight()));
    return picture;
}

class ColorDialog : public DlgHandler {
public:
    ColorDialog(Color current, ColorDialogCaption caption, std::function<void(Color)> onPick)
        : color(current.plain()), caption_(caption), onPick_(std::move(onPick)) {}

    // Starts as the caller's colour and changes only on a click, so OK without a click returns
    // that colour even if the palette has no exact match.
    Color color;

private:
    Window grid() const { return dlgItem(dialog(), kGrid); }

    void onPlace() override {}

    bool onFill() override {
        setWindowText(dialog(), strLoadText(raw(caption_)));
        colorGridSetup(grid(), kGrid, palette_);
        // Selections in the picture area count from 1 and palette indices from 0, hence the 1
        // added here and taken off again in onCommand.
        pictureAreaSelect(grid(), kGrid, int(palette_.nearestIndex(color)) + 1);
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.item != kGrid) return DlgHandler::onCommand(command);
        color = palette_.colorAt(pictureAreaSelection(grid()) - 1);
        dlgInvalidateItem(dialog(), kSwatch);
        // Called on each click, before OK or Cancel. Cancel sends no further call, so a caller
        // that shows the colour at once must put the old one back itself.
        if (onPick_) onPick_(color);
    }

    void onDrawItem(const DlgDrawing& swatch) override { drawPictureWell(swatch, color); }

    ColorDialogCaption caption_;
    std::function<void(Color)> onPick_;
    Palette palette_ = colorPalette() ? colorPalette() : colorDefaultLogPalette();
};

}  // namespace

void colorGridSetup(Window grid, int value, const Palette& palette) {
    pictureAreaAddGrid(grid, value, {.rect = kGridRect, .cell = kCell, .lineWidth = kLineWidth});
    colorGridRedraw(grid, palette);
}

void colorGridRedraw(Window grid, const Palette& palette) {
    pictureAreaSetPicture(grid, gridPicture(palette));
}

std::optional<Color> colorDialogRun(Color current, ColorDialogCaption caption,
                                    std::function<void(Color)> onPick) {
    ColorDialog dialog(current, caption, std::move(onPick));
    return dlgRunModal(DialogId::ModalColorAlternate, dialog) == kOkItem ? std::optional(dialog.color)
                                                                         : std::nullopt;
}

}  // namespace loom
