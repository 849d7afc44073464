#pragma once

// The learner's controller of a Video icon: a small floating window of nine buttons that play the icon's
// section of the disc backwards and forwards at three speeds, step and pause. While it is open the icon
// counts as playing, so that the flow waits until the learner closes it.

#include "core/ids.h"

namespace loom {

/// Opens it for the icon, or brings it to the icon; below the icon's Properties dialog while that is open,
/// else where the learner last left it, else at the presentation window's bottom-left corner.
void vdoShowController(IconId icon);
void vdoCloseController();
bool vdoControllerIsOpen();
/// The icon whose section the open controller plays; none while it is closed.
IconId vdoControllerIcon();
/// Shows button 1 to 9 checked and the others not.
void vdoSetSpeedButtons(int button);

/// What the Video icon's Properties dialog has just asked of the player.
enum class ControllerFollows : uint8_t { Preview, Jump };
/// A preview shows Reverse, Play or Pause checked as the icon's end frame lies below, above or at its start
/// frame; a jump shows Pause.
void vdoUpdateController(IconId icon, ControllerFollows asked);

void videoControllerRegister();

}  // namespace loom
