#pragma once

// The engine's side of the video-disc player: which Video icon owns the player, what it plays and shows,
// the watches of its freeze and stop conditions, its erasing, and what the player does when the run pauses,
// continues or ends.

#include "core/ids.h"
#include "engine/run/runtime_module.h"

namespace loom {

RuntimeModule& exModVideo();

/// Hides the overlay, sends the icon's rate, audio, frame numbers and video, places the overlay and plays
/// from its start to its end frame. A resumed icon plays on from where the player stands, and its
/// conditions stay watched as they were.
void vdoStartIcon(IconId icon, bool resume);
/// The Video icon that owns the player; none at first.
IconId vdoCurrentIcon();
void vdoSetCurrentIcon(IconId icon);
/// Its controller is closed, and with a ready player the overlay hidden and the video stilled and off.
void vdoDeactivate();
/// As `vdoDeactivate`, and the icon's conditions are no longer watched; there is no current icon.
void vdoReleaseIcon();

/// The flow waits until the player no longer plays the icon's section.
void vdoWaitForIcon(IconId icon);

/// Puts the overlay's picture over the display that the current icon names, or hides it.
void vdoPlaceOverlay(IconId icon);
/// A display icon was shown: when it frames the current icon's overlay, the overlay follows it.
void vdoOverlayRect(IconId display);

/// The lower and the higher of the icon's start and end frames.
struct VideoSection {
    int32_t first = 0;
    int32_t last = 0;
};
VideoSection vdoIconSection(IconId icon);

}  // namespace loom
