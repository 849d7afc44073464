#pragma once

// Inside this folder only.

#include "graphics/colors/program_palette.h"

namespace loom {

struct PaletteState {
    Palette installed;
    PaletteHash hash = 0;
    bool isDefault = false;  ///< The installed palette was not given by a script or a plug-in.
    bool preservesSystemColors = true;
    CoursePalette course;  ///< Kept by `colorCreatePalette`.
};

/// Tells the listener of `colorSetChangeListener`, if there is one.
void colorTellPaletteChanged();

PaletteState& paletteState();

}  // namespace loom
