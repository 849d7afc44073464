#pragma once

// Erased objects leave the screen with the next screen update.

#include "engine/objects/runtime_object.h"

namespace loom {

/// With the zoom, if that is the pending transition.
void exObjectErase(IconId icon, ObjectNumber number = ObjectNumber::Content);
void exObjectErase(DisplayObject& object);

// These two take only the objects that are automatically erasable.

/// `last` 0 is the present sequence counter.
void exEraseSequenceRange(int first, int last = 0);
/// Up to and including the layer. At or below layer 0 only objects in the background count, and movies if
/// they are asked for.
void exEraseBelowLayer(int layer, bool withMovies = false);

/// Erases the content of every icon that is linked to this library icon.
void exEraseObjectsOfLink(IconId libraryIcon);

}  // namespace loom
