#pragma once

// What scripts and dialogs ask of the player that the current Video icon owns.

#include <cstdint>
#include <optional>

#include "core/ids.h"
#include "platform/base/color.h"
#include "platform/base/error.h"
#include "storage/icons/icon_properties.h"

namespace loom {

/// The start frame of the current Video icon, 0 without one.
int32_t exVideoStartFrame();
/// The player's highest frame, lowered to the current Video icon's end frame; the highest frame of any disc
/// without one.
int32_t exVideoEndFrame();
/// The highest frame of the disc in the player.
int32_t exVideoHighestFrame();
/// Plays the icon's section as the icon says, with its controller when it gives the learner one; the flow
/// does not wait for it. False when the player is not ready; nothing is asked then.
bool exVideoPlayIcon(IconId icon);
/// 1 slowest to 5 fastest, 3 normal.
void exVideoSetSpeed(int32_t speed);
int32_t exVideoSpeed();
/// Channel 1, 2, or 3 for both, switched on or off.
void exVideoSetAudio(int32_t channels, bool on);
/// The current Video icon shows the player's frame numbers.
bool exVideoShowsFrameNumbers();
/// While the player plays, and while the learner has its controller.
bool exVideoIsPlaying();
/// At normal speed when that is the speed last set.
void exVideoPlayTo(int32_t frame, bool reverse);
/// The colour through which the overlay's picture shows; false without a presentation window.
bool exVideoChromaKey(Color color);

/// The display object whose place the Video icon's overlay takes; none when it names none that exists.
std::optional<IconObjectRef> exVideoDisplayOf(IconId video);
/// The display lies in the same file as the Video icon.
Error exVideoSetDisplay(IconId video, IconObjectRef display);

}  // namespace loom
