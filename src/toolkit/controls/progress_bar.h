#pragma once

// A bar that fills from the left. It starts at 0 in the range from 0 to 100.

#include <string_view>

#include "platform/windows/window_handle.h"

namespace loom {

inline constexpr std::string_view kProgressBarClass = "ThermometerClass";

void thermRegisterClass();

/// The bar stays as full as it was.
void progressBarSetRange(Window bar, int minimum, int maximum);
/// Kept inside the range.
void progressBarSetPosition(Window bar, int position);
int progressBarPosition(Window bar);
/// Runs it up to its end, visibly.
void progressBarFill(Window bar);

}  // namespace loom
