#pragma once

// Monitors, and the measures of the window system. All are in logical pixels, at any scale factor.

#include <vector>

#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"

namespace loom {

inline constexpr int kWindowBorderWidth = 1;
inline constexpr int kDialogFrameWidth = 3;
inline constexpr int kSizingFrameWidth = 4;
inline constexpr int kCaptionHeight = 23;
inline constexpr int kSmallCaptionHeight = 17;
inline constexpr int kCaptionButtonWidth = 20;
inline constexpr int kMenuBarHeight = 23;
/// With `WindowStyle::ClassicMetrics`.
inline constexpr int kClassicCaptionHeight = 20;
inline constexpr int kClassicMenuBarHeight = 17;
inline constexpr int kScrollBarThickness = 15;
inline constexpr int kSmallIconSize = 16;
inline constexpr int kCursorSize = 32;
/// How far the pointer may move between the two presses of a double click.
inline constexpr int kDoubleClickDistance = 4;

int doubleClickTimeMs();

struct Monitor {
    Rect bounds;
    Rect workArea;  ///< less the desktop's panels
};

/// The primary one first; never empty.
std::vector<Monitor> monitors();
Monitor primaryMonitor();
/// The monitor that shows most of a rectangle or a window, or else the nearest.
Monitor nearestMonitor(const Rect& onScreen);
Monitor nearestMonitor(Window window);
/// The size of the primary monitor.
Size desktopSize();
/// The rectangle around all monitors.
Rect virtualDesktop();
/// One monitor of that size at the origin stands for the desktop's; an empty size gives them back.
void setScreenSizeForTesting(Size size);

/// The desktop's warning sound.
void systemBeep();

}  // namespace loom
