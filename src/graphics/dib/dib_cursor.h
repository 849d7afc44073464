#pragma once

#include "graphics/dib/dib.h"
#include "platform/windows/cursor.h"

namespace loom {

inline constexpr Size kDibCursorSize{32, 32};

/// A cursor with its hot spot at the top left: white where the DIB is white and black elsewhere in it.
/// None when the DIB is unusable or larger than `kDibCursorSize`.
Cursor dibToCursor(const DibView& dib);

}  // namespace loom
