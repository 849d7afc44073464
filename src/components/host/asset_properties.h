#pragma once

// An asset's saved properties (a transition's settings) and media as bytes, through a host memory stream.

#include <courseloom/plugin.h>

#include <functional>
#include <optional>

#include "components/core/kov_core.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

/// Hands the bytes to a reader through a host memory stream; nothing to do for no bytes.
KovResult kovReadFromStream(ByteView bytes, const std::function<KovResult(KovStream*)>& read,
                            uint32_t growBy = 1024);

/// A host memory stream of a copy of the bytes, open for reading; empty on a failure.
KovPtr<KovStream> kovReadingStream(ByteView bytes);

/// What a writer writes into a host memory stream; none when it failed.
std::optional<Bytes> kovWriteToStream(const std::function<KovResult(KovStream*)>& write,
                                      uint32_t growBy = 1024);

/// Hands the bytes to the asset's property reader; nothing to do for no bytes.
KovResult kovLoadAssetProperties(KovAsset* asset, ByteView properties);

/// What the asset's property writer writes; empty when it has nothing to store, else the asset's result of
/// the call that failed.
Result<Bytes, KovResult> kovSaveAssetProperties(KovAsset* asset);

/// The same for the asset's media.
KovResult kovLoadAssetMedia(KovAsset* asset, ByteView media);
Result<Bytes, KovResult> kovSaveAssetMedia(KovAsset* asset);

/// What the asset keeps of its media with a saved run, through its media interface (`KovPersist`): empty
/// when it has no such interface or keeps nothing, else the result of the call that failed.
Result<Bytes, KovResult> kovReadAssetMedia(KovAsset* asset);

/// Gives the asset back what `kovReadAssetMedia` read. An asset without a media interface, or no bytes,
/// is left as it is.
KovResult kovWriteAssetMedia(KovAsset* asset, ByteView media);

}  // namespace loom
