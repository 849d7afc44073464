#pragma once

// Lines and shapes, without smoothing. Right and bottom edges are exclusive.

#include <optional>
#include <span>

#include "platform/drawing/dc.h"

namespace loom {

// With the context's pen, brush and mix. No pixel is touched twice by one call, so an XOR drawing
// done twice disappears. Without a pen, a shape in a rectangle is one pixel narrower and lower.

/// The last point of a line or polyline one pixel wide is left out.
void drawLine(Dc dc, Point from, Point to);
void drawPolyline(Dc dc, std::span<const Point> points);
void drawPolygon(Dc dc, std::span<const Point> points);
void drawRectangle(Dc dc, const Rect& rect);
void drawEllipse(Dc dc, const Rect& rect);
/// `corner` is the size of the ellipse that rounds the corners.
void drawRoundRect(Dc dc, const Rect& rect, Size corner);
/// The part of an ellipse from the ray through `start` counter-clockwise to the ray through `end`;
/// all of it when the rays are the same.
void drawArc(Dc dc, const Rect& rect, Point start, Point end);
void drawPie(Dc dc, const Rect& rect, Point start, Point end);

// Whatever pen, brush and mix the context holds.

void fillRect(Dc dc, const Rect& rect, const Brush& brush);
void fillRect(Dc dc, const Rect& rect, Color color);
/// A border one pixel wide just inside the rectangle.
void frameRect(Dc dc, const Rect& rect, const Brush& brush);
void frameRect(Dc dc, const Rect& rect, Color color);
/// A border one pixel wide in two colours, for a raised or sunken look.
void bevelRect(Dc dc, const Rect& rect, Color topLeft, Color bottomRight);
void invertRect(Dc dc, const Rect& rect);
/// A dotted border that a second call takes away again.
void drawFocusRect(Dc dc, const Rect& rect);
/// The region is in logical coordinates.
void fillRegion(Dc dc, const Region& region, const Brush& brush);

void setPixel(Dc dc, Point point, Color color);
/// Nothing outside the target.
std::optional<Color> getPixel(Dc dc, Point point);

/// The pixels that a shape covers together with an outline one pixel wide.
Region ellipseRegion(const Rect& rect);
Region polygonRegion(std::span<const Point> points, FillRule rule = FillRule::EvenOdd);

}  // namespace loom
