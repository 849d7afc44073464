#pragma once

// The media link of an asset's icon as the asset sees it (`KovAssetMediaLink` of the asset callback).

#include <courseloom/plugin.h>

namespace loom {

/// Makes the `KovAssetMediaLink` interface object of an asset callback instance.
KovResult makeAssetMediaLinkInterface(KovInstance* instance, void** out) noexcept;

}  // namespace loom
