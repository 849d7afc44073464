#pragma once

// An asset's saved properties (a transition's settings) as bytes, through a host memory stream.

#include <courseloom/plugin.h>

#include <optional>

#include "platform/base/bytes.h"

namespace loom {

/// Hands the bytes to the asset's property reader; nothing to do for no bytes.
KovResult kovLoadAssetProperties(KovAsset* asset, ByteView properties);

/// What the asset's property writer writes; empty when it has nothing to store, none when it failed.
std::optional<Bytes> kovSaveAssetProperties(KovAsset* asset);

}  // namespace loom
