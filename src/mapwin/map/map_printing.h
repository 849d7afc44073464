#pragma once

// File > Print of a flowline: the whole map, laid out as in a window large enough to show all of it, on as
// many pages as it takes. A page ends between two rows of the flowline where one fits.

#include <optional>

#include "core/ids.h"
#include "platform/base/geometry.h"

namespace loom {

/// The width of the whole map, which the pages of its print job should have.
int mapPrintWidth(IconId map);

/// On the current print job. The number of pages it took.
int mapPrintContents(IconId map);

/// Inside this folder: while a map is printed, the client area that it is laid out in, with no scrolling.
std::optional<Size> mapPrintedClientSize(IconId map);

}  // namespace loom
