#include "buttons/standard_pen.h"

#include <cmath>

#include "platform/drawing/shapes.h"

namespace loom {
namespace {

constexpr double kHalf = 0.5;

/// The columns that a disc covers in one of its rows, as many as the nearest whole number with the
/// parity of the diameter gives, so that every row lies centred.
int discRowWidth(int diameter, int row) {
    const double radius = diameter * kHalf;
    const double fromCentre = row + kHalf - radius;
    const double chord = 2 * std::sqrt(std::max(0.0, radius * radius - fromCentre * fromCentre));
    const int parity = diameter % 2;
    return std::clamp(parity + 2 * int(std::lround((chord - parity) * kHalf)), 0, diameter);
}

bool inDisc(int diameter, Point at) {
    if (at.y < 0 || at.y >= diameter) return false;
    const int width = discRowWidth(diameter, at.y);
    const int left = (diameter - width) / 2;
    return at.x >= left && at.x < left + width;
}

/// Paints the pixels of a square of the given size that `colorAt` gives a colour, in runs along each row.
template <typename ColorAt>
void paintSquare(const ButtonPen& pen, Point corner, int size, ColorAt colorAt) {
    for (int y = 0; y < size; ++y) {
        int x = 0;
        while (x < size) {
            const std::optional<Color> color = colorAt(Point{x, y});
            int end = x + 1;
            while (end < size && colorAt(Point{end, y}) == color) ++end;
            if (color) pen.line(corner + Point{x, y}, corner + Point{end, y}, *color);
            x = end;
        }
    }
}

int squareSize(const Rect& box) { return std::min(box.width(), box.height()); }

}  // namespace

ButtonPen::ButtonPen(Dc dc) : dc_(dc), saver_(dc) {
    setMix(dc, Mix::Copy);
    setBackgroundMode(dc, BackgroundMode::Transparent);
}

void ButtonPen::line(Point from, Point to, Color color) const {
    setPen(dc_, {color, 1, PenStyle::Solid});
    drawLine(dc_, from, to);
}

void ButtonPen::fill(const Rect& rect, Color color) const {
    if (!rect.empty()) fillRect(dc_, rect, Brush::solid(color));
}

void ButtonPen::outline(const Rect& rect, Color color) const { ring(rect, color, color); }

void ButtonPen::ring(const Rect& rect, Color topLeft, Color bottomRight) const {
    if (rect.empty()) return;
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    line({rect.left, rect.top}, {right, rect.top}, topLeft);
    line({rect.left, rect.top}, {rect.left, bottom}, topLeft);
    line({rect.left, bottom}, {rect.right, bottom}, bottomRight);
    line({right, rect.top}, {right, rect.bottom}, bottomRight);
}

void ButtonPen::roundRect(const Rect& rect, Size corner, Color edge, Color inside) const {
    setPen(dc_, {edge, 1, PenStyle::Solid});
    setBrush(dc_, Brush::solid(inside));
    drawRoundRect(dc_, rect, corner);
}

void ButtonPen::roundFrame(const Rect& rect, Size corner, Color edge, int width) const {
    setPen(dc_, {edge, width, PenStyle::InsideFrame});
    setBrush(dc_, Brush::none());
    drawRoundRect(dc_, rect, corner);
}

void drawButtonDisc(const ButtonPen& pen, const Rect& box, Color color) {
    const int size = squareSize(box);
    paintSquare(pen, box.topLeft(), size,
                [&](Point at) { return inDisc(size, at) ? std::optional(color) : std::nullopt; });
}

void drawButtonArcs(const ButtonPen& pen, const Rect& box, Color upperLeft, Color lowerRight) {
    const int size = squareSize(box);
    paintSquare(pen, box.topLeft(), size, [&](Point at) -> std::optional<Color> {
        if (!inDisc(size, at) || inDisc(size - 2, at - Point{1, 1})) return std::nullopt;
        // The anti-diagonal through the corners of the square parts the two arcs.
        return at.x + at.y < size ? upperLeft : lowerRight;
    });
}

}  // namespace loom
