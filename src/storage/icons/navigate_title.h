#pragma once

// The destination of a Navigate icon, and the title that is made from it.

#include <string>

#include "storage/icons/icon_options.h"
#include "storage/icons/icon_titles.h"

namespace loom {

/// Null when the icon has no specific destination.
IconId navTarget(IconId icon);
void navSetTarget(IconId icon, IconId target);

/// "Next", "Unlinked", "Navigate to "Quiz"" and so on; a destination's title that does not fit is left out.
std::string navTitleFor(IconId icon, NavKind kind, IconId target, size_t maxLength = kMaxTitleLength);
std::string navDefaultTitle(IconId icon, size_t maxLength = kMaxTitleLength);

}  // namespace loom
