#pragma once

// Font and Font Size. Both show a sample in the style, and give nothing when the author cancels.

#include <optional>
#include <string>

#include "toolkit/dialog/dialog_events.h"

namespace loom {

std::optional<std::string> chooseFontName(const DlgTextStyle& style);
std::optional<int> chooseFontSize(const DlgTextStyle& style);

}  // namespace loom
