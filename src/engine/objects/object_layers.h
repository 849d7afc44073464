#pragma once

// The display list is kept in the order of its objects' layers.

#include "engine/objects/runtime_object.h"

namespace loom {

/// Where an object goes when it changes its layer: always to the front of that layer, except as noted.
enum class Restack : uint8_t {
    Plain,
    ForceFront,    ///< Also when it is in that layer already.
    BackIfRising,  ///< To the back of the layer when it must pass objects in front of it.
};

void exObjectSetLayer(IconId icon, ObjectNumber number, int layer, Restack how);
/// Gives the object the layer that its icon asks for; a button takes its interaction's.
void exObjectApplyLayer(IconId icon, ObjectNumber number);

/// Gives the objects of `kTopmostLayer` this display mode; those that had another go to the layer's back.
void exCollectTopLayer(ScreenLayers mode);

/// The object before which one belongs that is to be the front of the layer; `None` for the very front.
DisplayObjectId exFrontOfLayer(int layer);

}  // namespace loom
