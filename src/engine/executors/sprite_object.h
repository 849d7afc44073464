#pragma once

// Sprite icons at run time: the object that shows the sprite of the icon's asset, draws through it, is hit
// where the sprite says, and passes mouse, key and step events on as the sprite asks for them.

#include "core/ids.h"
#include "graphics/display/display_object.h"

namespace loom {

/// Shows the icon's sprite in the layer; null, with the error reported for the icon, when it cannot.
DisplayObject* exSpriteCreate(IconId icon, int layer);

/// For start-up.
void exSpriteStartUp();

}  // namespace loom
