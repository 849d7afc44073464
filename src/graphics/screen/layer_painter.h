#pragma once

// Inside this folder only: the painting of one surface of the screen.

#include "graphics/display/display_object.h"
#include "graphics/screen/presentation_screen.h"

namespace loom {

/// What a surface is painted from.
struct LayerSource {
    Dc buffer{};  ///< Holds the layers below; null for the lowest surface.
    ScreenTransition transition{};
    std::function<void(const PaintPass&)> beforePainting{};
};

/// Paints the pass's areas and those that the objects of its layers have marked, and leaves in the pass
/// all that was painted.
void dispListDrawLayer(DisplayList& list, PaintPass& pass, const LayerSource& source);

}  // namespace loom
