/*
 * Paints a raster of small crosses over a display being edited, and rounds points to a raster half
 * as wide. The two switches sit in one record that the rest of the file reads, and neither looks
 * at the other, so points can snap while no grid is shown. Painting keeps nothing between passes:
 * colour, clip and crosses are worked out afresh each time.
 */
#include "displayedit/commands/grid.h"

#include "displayedit/session/session.h"
#include "graphics/colors/course_colors.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/drawing/shapes.h"

namespace loom {
namespace {

constexpr int kGridSpacing = 32;
// Half of `kGridSpacing`, so points snap to the crosses and to the places midway between them.
constexpr int kSnapSpacing = 16;
constexpr int kArmStart = 2;
constexpr int kArmLength = 3;
constexpr Color kGridGray = Color::hex(0x888888);

struct GridSwitches {
    bool shown = false;
    bool snapping = false;
} grid;

Color gridColorOn(Color background) {
    const bool isGray = background.red() == background.green() && background.green() == background.blue();
    // Gray crosses would fade into a gray background, so there they turn black. Black and white
    // also have equal components but keep the gray crosses.
    return isGray && background.plain() != kBlack && background.plain() != kWhite ? kBlack : kGridGray;
}

/// On the window's edges a cross has no centre, and the arm that shows moves up to the edge.
void drawCross(Dc dc, Point at, Color color) {
    if (at.x != 0 && at.y != 0) setPixel(dc, at, color);
    for (int reach = kArmStart; reach < kArmStart + kArmLength; ++reach) {
        setPixel(dc, at - Point{reach, 0}, color);
        setPixel(dc, at - Point{0, reach}, color);
        // At x = 0 the offsets 2, 3, 4 become 1, 2, 3.
        setPixel(dc, at + Point{reach - (at.x == 0), 0}, color);
        setPixel(dc, at + Point{0, reach - (at.y == 0)}, color);
    }
}

// Adding half a step before the division rounds to the nearest one: 23 gives 31 / 16 * 16 = 16,
// and 24 gives 32.
int snapped(int coordinate) { return (coordinate + kSnapSpacing / 2) / kSnapSpacing * kSnapSpacing; }

}  // namespace

void tbSetGrid(bool shown) {
    grid.shown = shown;
    if (dispEditCurrentIcon()) screenInvalidate(screenClientRect(), ScreenLayer::Middle);
}

bool tbGetGrid() { return grid.shown; }

void tbDrawGrid(const PaintPass& pass) {
    const Rect screen = screenClientRect();
    if (!grid.shown || !pass.clipTo(screen)) return;
    // A cross centred just outside the repainted areas can still reach into them with an arm, so
    // the bounds grow before centres are tested.
    const Rect reached = rlistBounds(pass.areas).inflated(kArmStart + kArmLength);
    const Color color = gridColorOn(colorFileBackground());
    for (int y = 0; y <= screen.bottom; y += kGridSpacing) {
        for (int x = 0; x <= screen.right; x += kGridSpacing) {
            if (reached.contains(Point{x, y})) drawCross(pass.dc, {x, y}, color);
        }
    }
}

void tbSetSnap(bool on) { grid.snapping = on; }
bool tbGetSnap() { return grid.snapping; }

Point tbSnapPoint(Point point) { return grid.snapping ? Point{snapped(point.x), snapped(point.y)} : point; }

}  // namespace loom
