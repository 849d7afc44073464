#pragma once

// The functions that draw on the presentation window, and that choose its palette.

namespace loom {

/// Binds all of the below, and has the run keep the pen.
void bindDrawingFunctions();

void bindPenFunctions();
void bindShapeFunctions();
void bindPaletteFunctions();

}  // namespace loom
