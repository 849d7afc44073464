#pragma once

// The size and place of the presentation window, from the playback options of the current course.

#include "platform/base/error.h"
#include "platform/windows/window.h"
#include "storage/icons/icon_options.h"

namespace loom {

/// Follows the course's option for the classic, lower caption and menu bar, which only the presentation
/// window takes on. For when a course opens or its options change.
void wndptSetNonClientMetrics();
void wndptRestoreNonClientMetrics();
/// What the presentation window's style must include to follow that.
WindowStyles wndptMetricsStyle();
/// Of the presentation window.
int wndptCaptionHeight();
int wndMenuBarHeight();

Size wndptSizeForOption(PresentationSize option);

struct PresentationPlace {
    Point corner;  ///< Of the window.
    Size size;     ///< Of its content.
    bool stored = false;
};

/// What the course has stored, in workspace coordinates; the size counts only when it is variable.
PresentationPlace wndptFileWindowRect(PresentationSize option);
/// Where the window goes in the main window. `stored` says that the stored position was of use.
PresentationPlace wndptPresentationPlacement();
/// The same, less the room that a menu bar takes.
PresentationPlace wndptPresentationRect();
/// The variable size to store for a window with that content, so that it opens with it.
Size wndptStoredSizeForContent(Size content);
/// Stores the window's place in the course, if it has changed.
Error wndptStorePresentationRect(Window window);

bool wndptPresentationFillsScreen();
/// Whether the main window's caption and menu bar are in its way.
bool wndptNeedsFullScreen();

/// Gives the window the menu bar, size and place that the options ask for.
void wndptApplyMenuBarMode(Window window, bool keepWhenSameSize);
/// Centres the window on the screen, as far as the workspace allows.
void wndptKeepPresentationInScreen(Window window);

}  // namespace loom
