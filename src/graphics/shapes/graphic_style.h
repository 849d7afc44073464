#pragma once

#include <cstdint>

#include "platform/base/color.h"
#include "platform/base/enums.h"
#include "platform/base/geometry.h"
#include "platform/drawing/pen_brush.h"

namespace loom {

/// How an object is laid over what is behind it. Stored pictures may hold other numbers, which are kept.
enum class DrawMode : uint8_t { Matted = 0, Transparent = 1, Inverse = 2, Erase = 3, Opaque = 4, Alpha = 7 };

enum class ShapeFlag : uint8_t {
    Standard = 1,  ///< Set in every new style; it has no effect.
    Closed = 8,    ///< A polygon's outline returns to its first point.
};

enum class Arrows : uint8_t { None = 0, AtStart = 1, AtEnd = 2, Both = 3 };

inline constexpr Pattern kSolidPattern{};
inline constexpr Pattern kBackgroundPattern{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

/// The drawing attributes of one graphic object.
struct GraphicStyle {
    DrawMode mode = DrawMode::Opaque;
    Flags<ShapeFlag> shapeFlags = ShapeFlag::Standard;
    bool straightLine = false;  ///< The line was made with the Straight Line tool.
    Arrows arrows = Arrows::None;

    bool fillOn = true;
    Color fillColor = kBlack;
    Color fillBackground = kWhite;
    Pattern fillPattern = kSolidPattern;

    bool penOn = true;
    Size penSize{1, 1};
    Color penColor = kBlack;
    Color penBackground = kWhite;
    Pattern penPattern = kSolidPattern;

    friend bool operator==(const GraphicStyle&, const GraphicStyle&) = default;
};

}  // namespace loom
