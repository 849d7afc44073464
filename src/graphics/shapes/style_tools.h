#pragma once

// Inside this folder only: the pen and the mix that a graphic style stands for.

#include "graphics/shapes/graphic_style.h"
#include "platform/drawing/raster_op.h"

namespace loom {

inline Color strokeColorOf(const GraphicStyle& style, Color erase) {
    if (style.mode == DrawMode::Erase) return erase.paletteRelative();
    if (style.mode == DrawMode::Inverse || style.penPattern == kBackgroundPattern) return kWhite;
    return style.penColor.paletteRelative();
}

inline bool hasStroke(const GraphicStyle& style) { return style.penOn && !style.penSize.empty(); }

inline Pen penOf(const GraphicStyle& style, Color color) {
    return hasStroke(style) ? Pen{color, style.penSize.width} : Pen::none();
}

inline Mix mixOf(const GraphicStyle& style) { return style.mode == DrawMode::Inverse ? Mix::Xor : Mix::Copy; }

}  // namespace loom
