#pragma once

// An asset's saved properties (a transition's settings) and media as bytes, through a host memory stream.

#include <courseloom/plugin.h>

#include <optional>

#include "platform/base/bytes.h"

namespace loom {

/// Hands the bytes to the asset's property reader; nothing to do for no bytes.
KovResult kovLoadAssetProperties(KovAsset* asset, ByteView properties);

/// What the asset's property writer writes; empty when it has nothing to store, none when it failed.
std::optional<Bytes> kovSaveAssetProperties(KovAsset* asset);

/// The same for the asset's media.
KovResult kovLoadAssetMedia(KovAsset* asset, ByteView media);
std::optional<Bytes> kovSaveAssetMedia(KovAsset* asset);

}  // namespace loom
