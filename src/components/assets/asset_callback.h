#pragma once

// The host's asset callback: the object through which an asset of a sprite plug-in reports its changes and
// reaches its icon and media links.

#include "platform/base/error.h"

namespace loom {

class ZorbAsset;

/// The wrapper that an interface object of the host's asset callback serves; null when none is set.
ZorbAsset* assetCallbackOwner(const void* interfaceObject);

/// The host's asset callback class, for the start of hosting.
Error assetCallbackRegister();

}  // namespace loom
