// The check boxes and radio buttons of the Windows 3.1, Windows and Macintosh looks: a box of a fixed size
// in the middle of the rectangle, which the label lies beside.

#include "buttons/standard_looks.h"
#include "buttons/standard_pen.h"
#include "core/rectangles.h"

namespace loom {
namespace {

constexpr int kSmallBox = 12;
constexpr int kLargeBox = 13;
constexpr Color kMacDisabledInk = Color::rgb(127, 127, 127);

/// The Windows 3.1 cross: two strokes of squares, each one pixel further along the diagonal.
constexpr int kCrossSquares = 6;
constexpr int kCrossSquareSize = 3;

/// The rows below the inside's top at which the strokes of the Windows check mark begin, one per column
/// from the inside's second column on.
constexpr int kCheckStrokeStarts[] = {3, 4, 5, 4, 3, 2, 1};
constexpr int kCheckStrokeLength = 3;

constexpr int kWindowsDotSize = 4;

Rect boxIn(const Rect& rect, int size) { return rectCentered({size, size}, rect); }

Color macInk(const StandardLook& look) { return isDisabled(look.state) ? kMacDisabledInk : kBlack; }

/// White where it is not pressed or disabled.
Color insideOf(const StandardLook& look) {
    return isPressed(look.state) || isDisabled(look.state) ? look.colors.face : look.colors.window;
}

void drawMacCheck(const ButtonPen& pen, const Rect& rect, const StandardLook& look) {
    const Rect box = boxIn(rect, kSmallBox);
    const Color ink = macInk(look);
    pen.outline(box, ink);
    pen.fill(box.inflated(-1), kWhite);
    if (isPressed(look.state)) pen.outline(box.inflated(-1), ink);
    if (!isChecked(look.state)) return;
    pen.line(box.topLeft(), {box.right, box.bottom}, ink);
    pen.line({box.left, box.bottom - 1}, {box.right, box.top - 1}, ink);
}

void drawMacRadio(const ButtonPen& pen, const Rect& rect, const StandardLook& look) {
    const Rect box = boxIn(rect, kSmallBox);
    const Color ink = macInk(look);
    const int ring = isPressed(look.state) ? 2 : 1;
    drawButtonDisc(pen, box, ink);
    drawButtonDisc(pen, box.inflated(-ring), kWhite);
    if (isChecked(look.state)) drawButtonDisc(pen, box.inflated(-3), ink);
}

/// The two rings of the sunken Windows boxes; answers the inside.
Rect drawSunkenBox(const ButtonPen& pen, const Rect& box, const ButtonColors& colors) {
    pen.ring(box, colors.shadow, colors.highlight);
    pen.ring(box.inflated(-1), colors.frame, colors.face);
    return box.inflated(-2);
}

void drawCross(const ButtonPen& pen, Point corner, Color color) {
    for (int step = 0; step < kCrossSquares; ++step) {
        const Size square{kCrossSquareSize, kCrossSquareSize};
        pen.fill(Rect::at(corner + Point{step, step}, square), color);
        pen.fill(Rect::at(corner + Point{step, kCrossSquares - 1 - step}, square), color);
    }
}

void drawWindows31Check(const ButtonPen& pen, const Rect& rect, const StandardLook& look) {
    const ButtonColors& colors = look.colors;
    const Rect box = boxIn(rect, kLargeBox);
    pen.fill(box, colors.face);
    const Rect inside = drawSunkenBox(pen, box, colors);
    if (!isPressed(look.state) && !isDisabled(look.state)) pen.fill(inside, colors.window);
    if (!isChecked(look.state)) return;
    const Point corner = inside.inflated(-1).topLeft();
    if (isDisabled(look.state)) {
        drawCross(pen, corner + Point{1, 1}, colors.highlight);
        drawCross(pen, corner, colors.shadow);
    } else {
        drawCross(pen, corner, colors.windowText);
    }
}

void drawWindowsCheck(const ButtonPen& pen, const Rect& rect, const StandardLook& look) {
    const Rect inside = drawSunkenBox(pen, boxIn(rect, kLargeBox), look.colors);
    pen.fill(inside, insideOf(look));
    if (!isChecked(look.state)) return;
    for (int column = 0; column < int(std::size(kCheckStrokeStarts)); ++column) {
        const Point top{inside.left + 1 + column, inside.top + kCheckStrokeStarts[column]};
        pen.line(top, top + Point{0, kCheckStrokeLength}, look.colors.buttonText);
    }
}

/// The dot of the Windows 3.1 radio button: a cross of two bars with its middle darker.
void drawWindows31Dot(const ButtonPen& pen, const Rect& box, const StandardLook& look) {
    const ButtonColors& colors = look.colors;
    const Rect middle = rectCentered({3, 3}, box);
    pen.fill(middle.inflated(1, 0), colors.shadow);
    pen.fill(middle.inflated(0, 1), colors.shadow);
    const bool disabled = isDisabled(look.state);
    pen.fill(middle, disabled ? colors.shadow : colors.windowText);
    if (!disabled) return;
    // Lit below and to the right, as if the dot were pressed into the face.
    pen.line({middle.left, middle.bottom + 1}, {middle.right, middle.bottom + 1}, colors.highlight);
    pen.line({middle.right + 1, middle.top}, {middle.right + 1, middle.bottom}, colors.highlight);
    pen.line({middle.right, middle.bottom}, {middle.right + 1, middle.bottom}, colors.highlight);
}

void drawWindows31Radio(const ButtonPen& pen, const Rect& rect, const StandardLook& look) {
    const ButtonColors& colors = look.colors;
    const Rect box = boxIn(rect, kLargeBox);
    drawButtonArcs(pen, box, colors.shadow, colors.highlight);
    drawButtonDisc(pen, box.inflated(-1), insideOf(look));
    drawButtonArcs(pen, box.inflated(-1), colors.frame, insideOf(look));
    if (isChecked(look.state)) drawWindows31Dot(pen, box, look);
}

void drawWindowsRadio(const ButtonPen& pen, const Rect& rect, const StandardLook& look) {
    const ButtonColors& colors = look.colors;
    const Rect box = boxIn(rect, kSmallBox);
    drawButtonArcs(pen, box, colors.shadow, colors.highlight);
    drawButtonArcs(pen, box.inflated(-1), colors.frame, colors.face);
    drawButtonDisc(pen, box.inflated(-2), insideOf(look));
    if (isChecked(look.state))
        drawButtonDisc(pen, rectCentered({kWindowsDotSize, kWindowsDotSize}, box), colors.buttonText);
}

}  // namespace

void drawStandardBox(Dc dc, ButtonStyle style, const Rect& rect, const StandardLook& look) {
    const ButtonPen pen(dc);
    switch (style) {
    case ButtonStyle::MacCheck: return drawMacCheck(pen, rect, look);
    case ButtonStyle::MacRadio: return drawMacRadio(pen, rect, look);
    case ButtonStyle::Windows31Check: return drawWindows31Check(pen, rect, look);
    case ButtonStyle::Windows31Radio: return drawWindows31Radio(pen, rect, look);
    case ButtonStyle::WindowsCheck: return drawWindowsCheck(pen, rect, look);
    case ButtonStyle::WindowsRadio: return drawWindowsRadio(pen, rect, look);
    default: return;
    }
}

}  // namespace loom
