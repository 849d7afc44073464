#include "toolkit/dialog/frames_3d.h"

#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"

namespace loom {
namespace {

using enum SystemColor;

void drawBevel(Dc dc, const Rect& rect, SystemColor topLeft, SystemColor bottomRight) {
    bevelRect(dc, rect, systemColor(topLeft), systemColor(bottomRight));
}

}  // namespace

void draw3DFrame(Dc dc, const Rect& rect, Frame3D frame) {
    const SystemColor dark = frame.emphasized ? WindowFrame : ButtonShadow;
    if (frame.raised) {
        drawBevel(dc, rect, frame.emphasized && !frame.doubled ? ButtonFace : dark, dark);
        if (frame.doubled) drawBevel(dc, rect.inflated(-1), ButtonHighlight, ButtonShadow);
    } else {
        drawBevel(dc, rect, ButtonShadow, ButtonHighlight);
        if (frame.doubled)
            drawBevel(dc, rect.inflated(-1), dark, frame.emphasized ? ButtonFace : ButtonShadow);
    }
}

void draw3DRect(Dc dc, const Rect& rect, Frame3D frame, std::optional<Color> fill) {
    draw3DFrame(dc, rect, frame);
    if (fill)
        fillRect(dc, {rect.left + 2, rect.top + 2, rect.right - 1, rect.bottom - 1}, nearestColor(dc, *fill));
}

void drawShadowLine(Dc dc, const Rect& rect, bool vertical) {
    const Rect line = Rect::at(rect.topLeft(), vertical ? Size{1, rect.height()} : Size{rect.width(), 1});
    fillRect(dc, line, systemColor(ButtonShadow));
    fillRect(dc, line.moved(vertical ? Point{1, 0} : Point{0, 1}), systemColor(ButtonHighlight));
}

}  // namespace loom
