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
/// Plays the icon's section as starting it does, for its author: the run is not told, and its conditions
/// are not watched.
void vdoPreviewIcon(IconId icon);
/// Sends the icon's audio channels, frame-number display and video switch to the player.
void vdoSendIconOptions(IconId icon);
/// The overlay's key colour becomes the course's chroma key, when the overlay takes one.
void vdoKeyOverlay();
void vdoHideOverlay();

/// What a dialog that works the player gives back when it is cancelled.
struct VideoHostState {
    IconId current;
    int32_t speed = 0;
    int32_t audio = 0;
};
VideoHostState vdoSaveState();
/// The current icon as it was, and the player's speed and audio channels.
void vdoRestoreState(const VideoHostState& state);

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

/// The icon's start frame, at least 0, and its end frame, at most the highest of any disc.
struct VideoFrames {
    int32_t start = 0;
    int32_t end = 0;
};
VideoFrames vdoIconFrames(IconId icon);

/// The player searches the icon's start or end frame, within the disc, and shows its video.
enum class VideoEnd : uint8_t { Start, End };
void vdoJumpTo(IconId icon, VideoEnd end);

/// The lower and the higher of the icon's start and end frames; the whole disc while the Video icon's
/// Properties dialog is open.
struct VideoSection {
    int32_t first = 0;
    int32_t last = 0;
};
VideoSection vdoIconSection(IconId icon);

}  // namespace loom
