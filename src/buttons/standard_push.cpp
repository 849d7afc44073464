// The push buttons of the Windows 3.1, Windows and Macintosh looks.

#include "buttons/standard_looks.h"
#include "buttons/standard_pen.h"

namespace loom {
namespace {

constexpr Size kMacRingCorner{15, 15};
constexpr int kMacRingWidth = 3;
constexpr Size kMacButtonCorner{9, 9};

/// A bevel `depth` pixels deep just inside the rectangle, its rows and columns meeting on the diagonals of
/// the top right and bottom left corners; the inside is filled with the face.
void drawRaised(const ButtonPen& pen, const Rect& rect, int depth, const ButtonColors& colors) {
    const auto [left, top, right, bottom] = rect;
    for (int i = 0; i < depth; ++i) {
        pen.line({left, top + i}, {right - 1 - i, top + i}, colors.highlight);
        pen.line({left + i, top}, {left + i, bottom - 1 - i}, colors.highlight);
    }
    pen.fill(rect.inflated(-depth), colors.face);
    for (int i = 0; i < depth; ++i) {
        pen.line({left + i, bottom - 1 - i}, {right, bottom - 1 - i}, colors.shadow);
        pen.line({right - 1 - i, top + i}, {right - 1 - i, bottom}, colors.shadow);
    }
}

/// Pressed, a one-pixel shadow lies along the top and left, and the face moves one pixel right and down.
void drawSunk(const ButtonPen& pen, const Rect& rect, const ButtonColors& colors) {
    pen.line({rect.left, rect.top}, {rect.right, rect.top}, colors.shadow);
    pen.line({rect.left, rect.top}, {rect.left, rect.bottom}, colors.shadow);
    pen.fill({rect.left + 1, rect.top + 1, rect.right, rect.bottom}, colors.face);
}

void drawWindows31Push(const ButtonPen& pen, Rect rect, const StandardLook& look) {
    const ButtonColors& colors = look.colors;
    if (look.flat) {
        pen.outline(rect, colors.frame);
    } else {  // without its four corner pixels
        const auto [left, top, right, bottom] = rect;
        pen.line({left + 1, top}, {right - 1, top}, colors.frame);
        pen.line({left + 1, bottom - 1}, {right - 1, bottom - 1}, colors.frame);
        pen.line({left, top + 1}, {left, bottom - 1}, colors.frame);
        pen.line({right - 1, top + 1}, {right - 1, bottom - 1}, colors.frame);
    }
    if (look.isDefault) {
        rect = rect.inflated(-1);
        pen.outline(rect, colors.frame);
    }
    rect = rect.inflated(-1);
    if (isPressed(look.state)) return drawSunk(pen, rect, colors);
    drawRaised(pen, rect, look.flat ? 1 : 2, colors);
}

void drawWindowsPush(const ButtonPen& pen, Rect rect, const StandardLook& look) {
    const ButtonColors& colors = look.colors;
    const bool pressed = isPressed(look.state);
    if (look.isDefault) {
        pen.outline(rect, colors.frame);
        rect = rect.inflated(-1);
    }
    pen.ring(rect, pressed ? colors.frame : colors.highlight, pressed ? colors.highlight : colors.frame);
    rect = rect.inflated(-1);
    pen.ring(rect, pressed ? colors.shadow : colors.face, pressed ? colors.face : colors.shadow);
    pen.fill(rect.inflated(-1), colors.face);
}

/// Black and white, whatever the colours.
void drawMacPush(const ButtonPen& pen, const Rect& rect, const StandardLook& look) {
    if (look.isDefault) pen.roundFrame(rect, kMacRingCorner, kBlack, kMacRingWidth);
    const Color inside = isPressed(look.state) ? kBlack : kWhite;
    pen.roundRect(rect.inflated(-kMacButtonMargin), kMacButtonCorner, kBlack, inside);
}

}  // namespace

void drawStandardPush(Dc dc, ButtonStyle style, const Rect& rect, const StandardLook& look) {
    const ButtonPen pen(dc);
    switch (style) {
    case ButtonStyle::Windows31Push: return drawWindows31Push(pen, rect, look);
    case ButtonStyle::WindowsPush: return drawWindowsPush(pen, rect, look);
    case ButtonStyle::MacPush: return drawMacPush(pen, rect, look);
    default: return;
    }
}

}  // namespace loom
