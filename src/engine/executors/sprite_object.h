#pragma once

// Sprite icons at run time: the object that shows the sprite of the icon's asset, draws through it, is hit
// where the sprite says, and passes mouse, key and step events on as the sprite asks for them.

#include <courseloom/plugin.h>

#include "core/ids.h"
#include "graphics/display/display_object.h"

namespace loom {

/// Shows the icon's sprite in the layer; null, with the error reported for the icon, when it cannot.
DisplayObject* exSpriteCreate(IconId icon, int layer);

/// The icon is displayed again while its sprite is shown: a sprite that hears of its life is told that it
/// went and came again.
void exSpriteShownAgain(IconId icon);
/// The sprite instance that shows the icon now; null when none does.
KovSpriteInstance* exSpriteInstance(IconId icon);

/// A plug-in reports that its sprite changed what it wants: its steps and its drawing to the screen
/// follow. `KOV_E_NOT_A_SPRITE` when the object is no live sprite object.
KovResult exSpriteUpdate(int32_t object);

/// A plug-in asks for its sprite to be drawn now, into the host's image of the object.
KovResult exSpriteRedraw(int32_t object);

/// For start-up.
void exSpriteStartUp();

}  // namespace loom
