#pragma once

// What pictures are made of, apart from bitmaps.

#include <optional>
#include <variant>
#include <vector>

#include "graphics/picture/pig_format.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

struct RectShape {
    Rect rect;
    bool operator==(const RectShape&) const = default;
};

struct OvalShape {
    Rect rect;
    bool operator==(const OvalShape&) const = default;
};

struct RoundRectShape {
    Rect rect;
    Size corner;
    bool operator==(const RoundRectShape&) const = default;
};

struct ArcShape {
    Rect rect;
    Point start;
    Point end;
    bool pie = false;
    bool operator==(const ArcShape&) const = default;
};

struct LineShape {
    Point from;
    Point to;
    bool operator==(const LineShape&) const = default;
};

struct PolygonShape {
    Rect rect;
    std::vector<Point> points;
    bool operator==(const PolygonShape&) const = default;
};

using PigShape = std::variant<RectShape, OvalShape, RoundRectShape, ArcShape, LineShape, PolygonShape>;

/// Its rectangle; for a line, all that its pen and arrowheads may cover.
Rect pigShapeBounds(const PigShape& shape, const GraphicStyle& style);
[[nodiscard]] PigShape pigShapeMoved(PigShape shape, Point by);
/// A polygon's points, and the first again when the style closes it.
std::vector<Point> pigPolygonOutline(std::vector<Point> points, const GraphicStyle& style);
void pigDrawShape(Dc dc, const PigShape& shape, const GraphicStyle& style, Color erase);

/// A text, an OLE object or a sprite: a rectangle, and bytes that only their owner understands.
struct PigEmbedded {
    PigOpcode kind = PigOpcode::Text;
    Rect rect{};
    ByteView data{};
    std::optional<Rect> crop{};  ///< The part of a sprite's media that is shown.
    Rect unusedCrop{};           ///< A sprite's second rectangle while its crop is off, which a copy keeps.
};

/// What a packed text covers, with its frame and scroll bar.
Rect pigTextBounds(ByteView packedText);

}  // namespace loom
