#pragma once

// Drawing off the screen, and showing one rectangle in another.

#include "graphics/dib/dib.h"
#include "platform/drawing/dc.h"

namespace loom {

/// A context on a new white bitmap, with the program's palette; none (`dcExists` is false) for a size that
/// no bitmap can have. `dcBitmap` gives the bitmap, and `blit` copies from it.
OwnedDc memDCCreate(Size size);
/// Stretches by dropping or repeating pixels.
void memDCStretchTo(Dc memory, Dc dc, const Rect& source, const Rect& destination);
std::optional<Dib> memDCToDib(Dc memory);

/// Logical coordinates become the device's again. `dcAttributes` has the mapping in force.
void dcResetMapping(Dc dc);
/// Shows the logical rectangle `window` in the device rectangle `viewport`.
void dcMapRect(Dc dc, const Rect& viewport, const Rect& window);

}  // namespace loom
