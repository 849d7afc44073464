#pragma once

// For a presentation that fills the screen, the maximised main window pushes its caption, and perhaps its
// menu bar, above the top of its monitor.

#include "platform/windows/placement.h"

namespace loom {

enum class CaptionMode { Normal, CaptionHidden, MenuHidden };

CaptionMode wndptCaptionMode();
/// Moves the main window accordingly, if it is maximised.
void wndptSetCaptionMode(CaptionMode mode);
/// For a main window that is about to be placed anyway.
void wndptNoteCaptionMode(CaptionMode mode);
inline void wndptExitFullScreen() { wndptSetCaptionMode(CaptionMode::Normal); }
/// Whether the main window's caption, but not its menu bar, is off the screen.
bool wndptCaptionHidden();

/// Shows or hides the main window's menu bar over a full-screen presentation, which stays where it is.
void wndptSetMenuBarShown(bool show);

/// Both do nothing unless a presentation window needs the full screen. The first puts its content into the
/// main window's corner; the second notes the caption mode for a run that is paused or goes on.
void wndptAlignFullScreenPresentation();
void wndptFollowRunState();

// For the main window's procedure.

Size wndptMaxWindowSize();
/// For `Msg::GetMinMaxInfo`.
void wndptMainSizeLimits(SizeLimits& limits);
/// After a move or a resize: whether the menu bar must offer the system menu, the caption being out of reach.
bool wndptMenuBarNeedsSystemMenu();

}  // namespace loom
