#pragma once

#include <array>
#include <cstdint>

#include "platform/drawing/system_colors.h"

namespace loom {

/// 8 by 8 bits: a byte for each row from the top, the highest bit leftmost. A 0 bit is foreground.
using Pattern = std::array<uint8_t, 8>;

inline constexpr Pattern kCheckerPattern{0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};

enum class PenStyle : uint8_t {
    None,
    Solid,
    Dash,         ///< broken styles apply to pens one pixel wide; the gaps follow the background mode
    Dot,          ///< every other pixel
    InsideFrame,  ///< solid; a wide stroke stays inside the rectangle of its shape
};

/// What lines and outlines are drawn with. A wide pen is round and centred on the line.
struct Pen {
    Color color = kBlack;
    int width = 1;
    PenStyle style = PenStyle::Solid;

    static constexpr Pen none() { return {kBlack, 1, PenStyle::None}; }

    friend constexpr bool operator==(const Pen&, const Pen&) = default;
};

enum class Hatch : uint8_t { Horizontal, Vertical, Falling, Rising, Cross, DiagonalCross };

/// What areas are filled with. Patterns repeat from the brush origin of the drawing context.
struct Brush {
    enum class Kind : uint8_t { None, Solid, Patterned, Hatched };

    Kind kind = Kind::None;
    Color color = kBlack;
    Pattern pattern{};

    static constexpr Brush none() { return {}; }
    static constexpr Brush solid(Color color) { return {Kind::Solid, color, {}}; }
    static Brush system(SystemColor part) { return solid(systemColor(part)); }
    /// 0 bits take the context's text colour and 1 bits its background colour, at the time of drawing.
    static constexpr Brush patterned(const Pattern& bits) { return {Kind::Patterned, kBlack, bits}; }
    /// Lines in a colour; the space between them follows the context's background mode.
    static Brush hatched(Hatch hatch, Color color);

    explicit constexpr operator bool() const { return kind != Kind::None; }

    friend constexpr bool operator==(const Brush&, const Brush&) = default;
};

}  // namespace loom
