#pragma once

// Shapes drawn in a graphic style. `erase` is what erase mode paints with: the course's background
// colour, or white. The context's attributes are left as they were.

#include <span>

#include "graphics/shapes/graphic_style.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

// The stroke of these stays inside the rectangle.

void gfxDrawRect(Dc dc, const GraphicStyle& style, const Rect& rect, Color erase);
void gfxDrawOval(Dc dc, const GraphicStyle& style, const Rect& rect, Color erase);
void gfxDrawRoundRect(Dc dc, const GraphicStyle& style, const Rect& rect, Size corner, Color erase);
/// From the ray through `start` counter-clockwise to the ray through `end`; the fill is that of the pie.
void gfxDrawArc(Dc dc, const GraphicStyle& style, const Rect& rect, Point start, Point end, Color erase);
void gfxDrawPie(Dc dc, const GraphicStyle& style, const Rect& rect, Point start, Point end, Color erase);

/// The fill is always closed; the outline only when the last point is the first.
void gfxDrawPolygon(Dc dc, const GraphicStyle& style, std::span<const Point> points, Color erase);
/// Both ends are drawn. Arrowheads appear only on a line that is longer than they are.
void gfxDrawLine(Dc dc, const GraphicStyle& style, Point from, Point to, Color erase);

// Outlines with the context's own pen and mix.

void gfxFrameRect(Dc dc, const Rect& rect);
void gfxFrameOval(Dc dc, const Rect& rect);
void gfxFrameRoundRect(Dc dc, const Rect& rect, Size corner);

/// The rectangle on which the pen must be centred for its stroke to stay inside `rect`.
Rect gfxInsetForPen(const GraphicStyle& style, const Rect& rect);

/// What a line or a polygon may cover.
Rect lineBoundsRect(Point from, Point to, int penSize, Arrows arrows);
Rect polyBoundsRect(std::span<const Point> points, int penSize);

}  // namespace loom
