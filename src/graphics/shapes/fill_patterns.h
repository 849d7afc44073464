#pragma once

// The patterns of the fills palette. Its cells count from 1: cell 1 is no fill, and cell k shows entry k - 1.

#include <optional>

#include "platform/drawing/pen_brush.h"

namespace loom {

inline constexpr int kFillPatternCount = 36;
inline constexpr int kSolidFillEntry = 6;

std::optional<Pattern> fillPatternGet(int entry);
/// The cell that shows a pattern; 0 when none does.
int fillPatternFind(const Pattern& pattern);

}  // namespace loom
