// A Knowledge Object that is locked keeps the icons in it from the author.
#pragma once

#include "core/ids.h"

namespace loom {

/// The nearest locked Knowledge Object that is the icon or lies above it; null when there is none.
IconId wizFindOwnerIcon(IconId icon);
/// Whether one lies above the icon.
bool wizHidesIcon(IconId icon);

}  // namespace loom
