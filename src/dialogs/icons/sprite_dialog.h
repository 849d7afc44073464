#pragma once

#include "core/ids.h"

namespace loom {

/// Runs the plug-in's editor on a Sprite icon's asset, with the icon shown in the presentation window, and
/// stores what it changed; nothing when the asset has no editor. Opening such an icon comes here.
void spriteEditIcon(IconId icon);

/// Registers "Properties: Sprite Icon".
void spriteDialogRegister();

}  // namespace loom
