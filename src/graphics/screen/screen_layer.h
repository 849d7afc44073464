#pragma once

#include <cstdint>

#include "platform/base/enums.h"

namespace loom {

/// Each layer is painted over a buffered copy of those below it, so a change costs only its own layer
/// and those above.
enum class ScreenLayer : uint8_t { Background = 2, Middle = 4, Top = 8 };
using ScreenLayers = Flags<ScreenLayer>;

inline constexpr ScreenLayers kBufferedLayers = ScreenLayer::Background | ScreenLayer::Middle;
inline constexpr ScreenLayers kAllLayers = kBufferedLayers | ScreenLayer::Top;

}  // namespace loom
