/*
 * Shows a picture, finds the hot area under a click and posts a command to the parent.
 * `pictureAreaProc` serves both window classes; `isColorGrid` selects the colours, the kind of
 * frame and the note sent on release. `choose` is the centre: `press` calls it for the clicked
 * point, and `follow` calls it again during a drag with the point held inside the current area.
 * Each grid remembers its own cell, while `current` names the area that `pictureAreaSelection`
 * reads.
 */
#include "toolkit/controls/picture_area.h"

#include "platform/controls/control.h"
#include "platform/drawing/blit.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/focus.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

struct HotArea {
    int value = 0;
    PictureGrid grid;  ///< A plain rectangle has no cell size.
    int cell = 0;

    bool isGrid() const { return !grid.cell.empty(); }
    Size pitch() const { return {grid.cell.width + grid.lineWidth, grid.cell.height + grid.lineWidth}; }
    int columns() const { return std::max((grid.rect.width() - grid.lineWidth) / pitch().width, 1); }
    int rows() const { return std::max((grid.rect.height() - grid.lineWidth) / pitch().height, 1); }
    Point firstCell() const { return grid.rect.topLeft() + Point{grid.lineWidth, grid.lineWidth}; }

    /// 0 on the lines above and before the first cells.
    int cellAt(Point point) const {
        const Point inside = point - firstCell();
        if (inside.x < 0 || inside.y < 0) return 0;
        // With 10 columns and a pitch of 10, the inside point (34, 12) gives 10 * 1 + 3 + 1 = 14.
        // The line after a cell counts as part of it, and the limits give any space left over at
        // the right and bottom to the last column and row.
        return columns() * std::min(inside.y / pitch().height, rows() - 1) +
               std::min(inside.x / pitch().width, columns() - 1) + 1;
    }
    // The reverse of `cellAt`: cell 14 of 10 columns lies at column 13 % 10 = 3 and row 13 / 10 =
    // 1, both from 0. The cell must be at least 1, which `paint` checks first.
    Rect cellRect() const {
        const Point offset{(cell - 1) % columns() * pitch().width, (cell - 1) / columns() * pitch().height};
        return Rect::at(firstCell() + offset, grid.cell);
    }
    // Starts at the first cell and not at the rectangle's corner, since `cellAt` answers 0 on the
    // lines before it and a drag there would choose nothing.
    Point nearestPoint(Point point) const {
        return {std::max(firstCell().x, std::min(point.x, grid.rect.right - 1)),
                std::max(firstCell().y, std::min(point.y, grid.rect.bottom - 1))};
    }
};

struct PictureArea {
    Bitmap picture;
    std::vector<HotArea> areas;
    std::optional<size_t> current;
    bool tracking = false;
};

bool isColorGrid(Window window) { return isWindowOfClass(window, kColorGridClass); }

bool hasStyle(Window window, PictureAreaStyle style) {
    const ControlSpec* spec = controlSpecOf(window);
    return spec && (spec->customStyle & raw(style)) != 0;
}

void frameCurrentCell(Dc dc, const HotArea& area, bool inverted) {
    const PictureGrid& grid = area.grid;
    setBrush(dc, Brush::none());
    if (inverted) {
        setMix(dc, Mix::Xor);
        setPen(dc, {kWhite, grid.lineWidth, PenStyle::InsideFrame});
        // Grown by a line width, the rectangle's outline falls exactly on the lines around the
        // cell, as the pen draws inside the edge. Xor with white inverts them.
        drawRectangle(dc, area.cellRect().inflated(grid.lineWidth));
    } else {
        setPen(dc, {grid.frameColor, grid.frameWidth, PenStyle::InsideFrame});
        drawRectangle(dc, area.cellRect().inflated(-grid.frameInset));
    }
}

void paint(Window window, const PictureArea& control) {
    const PaintScope scope(window);
    const Dc dc = scope.dc();
    const bool colors = isColorGrid(window);
    const Color background = systemColor(colors ? SystemColor::Window : SystemColor::ButtonFace);
    // The control invalidates itself without erasing, so the background has to be filled here for
    // what the picture leaves uncovered.
    fillRect(dc, scope.rect(), background);
    setTextColor(dc, systemColor(colors ? SystemColor::WindowText : SystemColor::ButtonText));
    setBackgroundColor(dc, background);
    if (control.picture.kind() == BitmapKind::Alpha) {
        drawBlended(dc, Point{}, control.picture);
    } else {
        drawBitmap(dc, {}, control.picture);
    }
    // From the last area to the first, so that the first one's frame lies on top.
    for (auto area = control.areas.rbegin(); area != control.areas.rend(); ++area)
        if (area->isGrid() && area->cell > 0) frameCurrentCell(dc, *area, colors);
}

/// Makes what lies at the point current, and tells the parent. False when no area lies there.
bool choose(Window window, PictureArea& control, Point point, PictureAreaNote note) {
    for (size_t index = control.areas.size(); index-- > 0;) {
        HotArea& area = control.areas[index];
        if (!area.grid.rect.contains(point)) continue;
        if (area.isGrid()) {
            const int cell = area.cellAt(point);
            // A click on the lines before the first cell leaves `current` as it is and isn't
            // passed to an area underneath.
            if (cell == 0) return false;
            if (std::exchange(area.cell, cell) != cell) invalidateWindow(window, false);
        }
        control.current = index;
        postMessage(Message::command(parentWindow(window), area.value, raw(note), window));
        return true;
    }
    control.current.reset();
    return false;
}

void press(Window window, PictureArea& control, Point point) {
    const bool tracks = hasStyle(window, PictureAreaStyle::Track);
    // With `Track` the press is only provisional and the release sends the closing note; without
    // it the press is `Final` at once.
    if (!choose(window, control, point, tracks ? PictureAreaNote::Tracking : PictureAreaNote::Final)) return;
    if (tracks) setMouseCapture(window);
    control.tracking = tracks;
}

void follow(Window window, PictureArea& control, Point point, PictureAreaNote note) {
    if (control.tracking && control.current)
        choose(window, control, control.areas[*control.current].nearestPoint(point), note);
}

Answer pictureAreaProc(const Message& message) {
    const Window window = message.window;
    if (message.id == Msg::NcCreate) attachWindowData<PictureArea>(window);
    PictureArea& control = *windowData<PictureArea>(window);
    switch (message.id) {
    case Msg::Paint: paint(window, control); return 0;
    case Msg::LeftDown: press(window, control, message.point); return 0;
    case Msg::MouseMove: follow(window, control, message.point, PictureAreaNote::Tracking); return 0;
    // Followed before the capture is released: that sends `CaptureChanged`, which clears
    // `tracking`, and `follow` would then do nothing.
    case Msg::LeftUp:
        follow(window, control, message.point,
               isColorGrid(window) ? PictureAreaNote::Tracking : PictureAreaNote::Final);
        if (control.tracking) releaseMouseCapture();
        return 0;
    case Msg::CaptureChanged: control.tracking = false; return 0;
    default: return defaultWindowProc(message);
    }
}

std::optional<DlgCommand> translate(const Message& message) {
    const bool final = message.notification() == raw(PictureAreaNote::Final);
    return DlgCommand{message.commandId(), final ? DlgCommandKind::Changed : DlgCommandKind::Clicked};
}

}  // namespace

void pictureAreaRegisterClasses() {
    for (const std::string_view name : {kPictureAreaClass, kColorGridClass}) {
        registerWindowClass({.name = std::string(name), .proc = pictureAreaProc, .doubleClicks = true});
        dlgSetCommandTranslator(name, translate);
    }
}

Window pictureAreaCreate(Window parent, int id, const Rect& rect, Flags<PictureAreaStyle> style,
                         std::string_view className) {
    return createControl(parent, {.kind = ControlKind::Custom,
                                  .id = id,
                                  .rect = rect,
                                  .className = std::string(className),
                                  .customStyle = style.bits()});
}

void pictureAreaSetPicture(Window window, const Bitmap& picture) {
    auto* control = windowData<PictureArea>(window);
    if (!control) return;
    control->picture = picture;
    // Resized first, so that the immediate update below paints at the new size. An empty picture
    // keeps the old size.
    if (picture && hasStyle(window, PictureAreaStyle::SizeToPicture)) resizeWindow(window, picture.size());
    invalidateWindow(window, false);
    updateWindow(window);
}

Bitmap pictureAreaPicture(Window window) {
    const auto* control = windowData<PictureArea>(window);
    return control ? control->picture : Bitmap();
}

void pictureAreaAddRect(Window window, int value, const Rect& rect) {
    pictureAreaAddGrid(window, value, {.rect = rect});
}

void pictureAreaAddGrid(Window window, int value, const PictureGrid& grid) {
    if (auto* control = windowData<PictureArea>(window)) control->areas.push_back({value, grid});
}

int pictureAreaSelection(Window window) {
    const auto* control = windowData<PictureArea>(window);
    if (!control || control->areas.empty()) return 1;
    if (!control->current) return 0;
    const HotArea& area = control->areas[*control->current];
    return area.isGrid() ? area.cell : area.value;
}

void pictureAreaSelect(Window window, int value, int cell) {
    auto* control = windowData<PictureArea>(window);
    if (!control) return;
    control->current.reset();
    // Runs through to the end, so the last area with the value wins, as it does for clicks. An
    // unknown value leaves nothing current, while the grids keep their framed cells.
    for (size_t index = 0; index < control->areas.size(); ++index)
        if (control->areas[index].value == value) control->current = index;
    if (control->current && std::exchange(control->areas[*control->current].cell, cell) != cell)
        invalidateWindow(window, false);
}

}  // namespace loom
