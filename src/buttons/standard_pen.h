#pragma once

// Inside this folder only: how the renderers of the standard buttons put down their pixels. Lines are one
// pixel wide and solid, areas solid, all in copy mode; right and bottom edges are left out, as in a fill.

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/drawing/dc.h"

namespace loom {

/// Holds the context's attributes for the time of one drawing and puts them back afterwards.
class ButtonPen {
public:
    explicit ButtonPen(Dc dc);

    /// From `from` up to `to`, which is left out.
    void line(Point from, Point to, Color color) const;
    void fill(const Rect& rect, Color color) const;
    /// One pixel wide just inside the rectangle, corners included.
    void outline(const Rect& rect, Color color) const;
    /// As `outline`, with the top and left in one colour and the bottom and right, both of their ends
    /// included, in the other.
    void ring(const Rect& rect, Color topLeft, Color bottomRight) const;
    /// `corner` is the size of the ellipse that rounds the corners.
    void roundRect(const Rect& rect, Size corner, Color edge, Color inside) const;
    /// An outline `width` pixels wide that keeps inside the rectangle.
    void roundFrame(const Rect& rect, Size corner, Color edge, int width = 1) const;

    Dc dc() const { return dc_; }

private:
    Dc dc_;
    DcSaver saver_;
};

/// The two shapes of the round looks: a disc, and a ring one pixel wide just inside the disc's edge,
/// shaded like a ring of a bevel, its upper left in one colour and its lower right in the other. Both fill
/// the square of `box` that starts at its top left.
void drawButtonDisc(const ButtonPen& pen, const Rect& box, Color color);
void drawButtonArcs(const ButtonPen& pen, const Rect& box, Color upperLeft, Color lowerRight);

}  // namespace loom
