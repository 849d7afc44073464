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

/// Set apart from the state, which `colorInit` and `colorTerm` clear.
inline void (*paletteChangeListener)() = nullptr;

PaletteState& paletteState();

}  // namespace loom
