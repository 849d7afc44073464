/*
 * Gives a toolbar button the state of its menu item and draws it. followMenu chooses between the
 * two faces and reports a change, on which the toolbar repaints the button; paint then draws from
 * the stored face and flags without asking the menu.
 */
#include "toolkit/toolbar/toolbar_button.h"

#include "platform/drawing/art.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/shapes.h"
#include "toolkit/menus/menu_objects.h"

namespace loom {
namespace {

constexpr Size kCorner{6, 6};
// How much of the highlight colour, in percent, tints a button.
constexpr int kHoverTint = 12;
constexpr int kDownTint = 28;
constexpr int kOutlineTint = 60;

Color tinted(int percent) {
    return mixColors(systemColor(SystemColor::ButtonFace), systemColor(SystemColor::Highlight), percent);
}

}  // namespace

bool ToolbarButton::followMenu() {
    const auto look = [this] { return std::tuple(face.command, enabled, checked); };
    const auto before = look();
    // The preferred face wins while its command is enabled, then the ordinary one. With both
    // disabled the last face stays, so the picture does not jump when the button turns grey.
    if (desc.preferred && menuItemEnabled(desc.preferred->command)) {
        face = *desc.preferred;
    } else if (menuItemEnabled(desc.face.command)) {
        face = desc.face;
    }
    enabled = menuItemEnabled(face.command);
    checked = menuItemChecked(face.command);
    return look() != before;
}

void ToolbarButton::paint(Dc dc, bool hovered) const {
    // A checked button is tinted like a pressed one, but only a press shifts the picture by a
    // pixel.
    const bool down = pressed || checked;
    if (down || hovered) {
        setPen(dc, {tinted(kOutlineTint)});
        setBrush(dc, Brush::solid(tinted(down ? kDownTint : kHoverTint)));
        drawRoundRect(dc, rect.inflated(-1, 0), kCorner);
    }
    const std::string art = "toolbar/" + std::string(face.art);
    const Size size = artSize(art);
    const Point corner = rect.center() - Point{size.width / 2, size.height / 2};
    drawArt(dc, pressed ? corner + Point{1, 1} : corner, art, {.disabled = !enabled});
}

}  // namespace loom
