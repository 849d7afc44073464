#pragma once

#include "graphics/shapes/graphic_style.h"

namespace loom {

/// What scripts have chosen for the shapes that they draw next. Every run starts with the defaults; one that
/// resumes gets its style back.
struct DrawingPen {
    GraphicStyle style;
    int layer = 0;
};

const DrawingPen& sfDrawingPen();

}  // namespace loom
