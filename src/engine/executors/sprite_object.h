#pragma once

// Sprite icons at run time: the object that shows the sprite of the icon's asset, draws through it, is hit
// where the sprite says, and passes mouse, key and step events on as the sprite asks for them.

#include <courseloom/plugin.h>

#include "core/ids.h"
#include "graphics/display/display_object.h"

namespace loom {

/// Shows the icon's sprite in the layer; null, with the error reported for the icon, when it cannot.
DisplayObject* exSpriteCreate(IconId icon, int layer);

/// The sprite instance that shows the icon now; null when none does.
KovSpriteInstance* exSpriteInstance(IconId icon);

/// For start-up.
void exSpriteStartUp();

}  // namespace loom
