// The palettes that are grids of cells, and the coming and going of all of them.
#include "displayedit/palettes/palettes.h"

#include "core/text/string_table.h"
#include "displayedit/palettes/palette_cells.h"
#include "displayedit/palettes/palette_window.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/shapes.h"
#include "storage/groups/file_group.h"
#include "toolkit/controls/picture_area.h"
#include "toolkit/menus/menu_objects.h"
#include "toolkit/menus/tool_windows.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/windoid.h"

namespace loom {
namespace {

// The one child control holds all the sections. They are told apart by grid numbers that start at
// 1, not by the control's id.
constexpr int kCellsItem = 1;
constexpr int kSectionGap = 3;
constexpr int kChosenFrameWidth = 2;

/// With the item of the editor settings that says whether it was open.
constexpr std::pair<WindowType, uint16_t> kOpenItems[] = {
    {WindowType::ColorsPalette, 4}, {WindowType::FillsPalette, 6},   {WindowType::LinesPalette, 8},
    {WindowType::ModesPalette, 10}, {WindowType::StylesPalette, 12}, {WindowType::AlignPalette, 14},
};

/// The sections lie one beneath the other, with lines between and around their cells.
std::vector<PictureGrid> gridsOf(const CellPalette& palette) {
    // A section of 8 cells of 20 x 10 in 4 columns gets a grid of 4 * 21 + 1 = 85 by 2 * 11 + 1 =
    // 23, and the next one starts at 23 + 3 = 26. The division drops a remainder, so `count` has
    // to be a multiple of `columns`.
    std::vector<PictureGrid> grids;
    for (const CellSection& section : palette.sections) {
        const int top = grids.empty() ? 0 : grids.back().rect.bottom + kSectionGap;
        const Size size{section.columns * (section.cell.width + 1) + 1,
                        section.count / section.columns * (section.cell.height + 1) + 1};
        grids.push_back({.rect = Rect::at({0, top}, size),
                         .cell = section.cell,
                         .lineWidth = 1,
                         .frameWidth = kChosenFrameWidth,
                         .frameColor = kChosenFrameColor});
    }
    return grids;
}

// Paints the whole grid in the line colour and then the cells over it, so the lines are what the
// cells leave uncovered. The offsets must agree with the sizes in `gridsOf`: with 4 columns of 20
// x 10 cells, cell 5 lies at 1 + 1 * 21 = 22, 1 + 1 * 11 = 12.
void drawSection(Dc dc, const CellSection& section, const PictureGrid& grid) {
    fillRect(dc, grid.rect, kCellLineColor);
    for (int index = 0; index < section.count; ++index) {
        const Point offset{1 + index % section.columns * (section.cell.width + 1),
                           1 + index / section.columns * (section.cell.height + 1)};
        const Rect cell = Rect::at(grid.rect.topLeft() + offset, section.cell);
        fillRect(dc, cell, kWhite);
        section.draw(dc, cell, index);
    }
}

void showSelection(Window window, const CellPalette& palette) {
    const KnownAttributes now = tbGetAttributes();
    int number = 0;
    for (const CellSection& section : palette.sections) {
        const std::optional<int> shown = section.shown(now);
        // The picture area counts cells from 1 and takes 0 for none, so cell 0 is passed as 1, and
        // a section without a match loses its mark.
        pictureAreaSelect(childWindowById(window, kCellsItem), ++number, shown ? *shown + 1 : 0);
    }
}

// A choice and a refresh both end in `showSelection`, so after a click the marks follow the
// attributes that are now in force, not the cell that was clicked. Other messages leave through
// `windoidProc` before that.
Answer cellPaletteProc(const CellPalette& palette, const Message& message) {
    if (const std::optional<Answer> answer = tbPaletteProc(message)) return *answer;
    if (message.id == Msg::Command) {
        // The command id is the number of the grid. An id of 0 wraps round to a huge value, which
        // the comparison with the number of sections rejects.
        const size_t section = message.commandId() - 1;
        const int cell = pictureAreaSelection(message.control());
        if (section < palette.sections.size() && cell > 0) palette.sections[section].choose(cell - 1);
    } else if (message.id != kMsgRefreshPalette) {
        return windoidProc(message);
    }
    showSelection(message.window, palette);
    return 0;
}

// Needs at least one section, since the last grid gives the size of the window. Its right edge
// counts for all, so no section may be wider than the last.
void openCellPalette(const CellPalette& palette, uint32_t id) {
    const std::vector<PictureGrid> grids = gridsOf(palette);
    const Rect all{0, 0, grids.back().rect.right, grids.back().rect.bottom};
    const Window window = tbCreatePalette(
        {palette.className, strLoadText(palette.title), palette.type, id, palette.place, all.size()});
    const Window cells = pictureAreaCreate(window, kCellsItem, all);

    // The cells are drawn once into this bitmap, which becomes the area's picture. Changes of the
    // selection go through `pictureAreaSelect` alone and never call the sections' `draw` again.
    const Bitmap picture(all.size());
    const OwnedDc dc(picture);
    fillRect(dc, all, systemColor(SystemColor::ButtonFace));
    for (size_t index = 0; index < grids.size(); ++index) {
        drawSection(dc, palette.sections[index], grids[index]);
        pictureAreaAddGrid(cells, int(index) + 1, grids[index]);
    }
    pictureAreaSetPicture(cells, picture);
    // The window is still hidden here, so it appears with its marks already in place.
    showSelection(window, palette);
    windoidShow(window, true);
}

}  // namespace

// The window procedures and openers keep references to the palettes, so the table behind
// `cellPalettes` must live as long as they are registered.
void tbRegisterPalettes() {
    for (const CellPalette& palette : cellPalettes()) {
        registerWindowClass({.name = palette.className,
                             .proc = [&palette](const Message& m) { return cellPaletteProc(palette, m); }});
        windSetOpener(palette.type, [&palette](const WindowRequest& request) {
            openCellPalette(palette, request.id);
            // The result is empty even when the palette has opened; `tbCreatePalette` has entered
            // the window in the registry, where it is found by its type.
            return Window();
        });
    }
    tbRegisterColorsPalette();
}

void tbRefreshPalettes() {
    for (const auto& palette : kOpenItems) sendMessage(wndFindByType(palette.first), kMsgRefreshPalette);
}

// Whether a palette is open must be noted before it is destroyed. Without the FloatingPanels
// option the palettes are closed all the same, but the notes in the course stay as they were.
void tbSavePalettes() {
    const bool remembered = menuItemChecked(Command::FloatingPanels);
    for (const auto& [type, item] : kOpenItems) {
        if (remembered) tbStoreSetting(item, ByteWriter().u16(menuToolWindowOpen(type)).view());
        destroyWindow(wndFindByType(type));
    }
}

void tbRestorePalettes() {
    if (!menuItemChecked(Command::FloatingPanels)) return;
    for (const auto& [type, item] : kOpenItems) {
        const Bytes wasOpen = fg_get_item(tbSettingsRecord(), item);
        // A palette that is already open is left alone.
        if (ByteReader(wasOpen).u16() && !menuToolWindowOpen(type)) menuShowToolWindow(type);
    }
}

}  // namespace loom
