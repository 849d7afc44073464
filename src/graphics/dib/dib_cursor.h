#pragma once

#include "graphics/dib/dib.h"
#include "platform/windows/cursor.h"
#include "platform/windows/screen.h"

namespace loom {

/// The system's cursor size.
inline constexpr Size kDibCursorSize{kCursorSize, kCursorSize};

/// A cursor with its hot spot at the top left: white where the DIB is white and black elsewhere in it.
/// None when the DIB is unusable or larger than `kDibCursorSize`.
Cursor dibToCursor(const DibView& dib);

}  // namespace loom
