#pragma once

// The expressions that an asset keeps in its icon (`KovAssetIcon` of the asset callback): up to 100 of
// them, under tags from `PropertyTag::FirstAssetExpression` on. Evaluating and tracking them is the
// engine's, which fills in the hooks at start-up; without them values are not available.

#include <courseloom/plugin.h>

#include <functional>
#include <optional>

#include "lang/interpreter/interpreter.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"
#include "storage/icons/property_tags.h"

namespace loom {

class ZorbAsset;

struct AssetExpressionHooks {
    /// Stores the compiled expression with its dependency list.
    std::function<Error(IconId icon, PropertyTag tag, ByteView code)> store;
    std::function<std::optional<Evaluation>(IconId icon, PropertyTag tag)> evaluate;
    /// Registers the expression with the tracker; false when that failed.
    std::function<bool(IconId icon, PropertyTag tag)> track;
    std::function<void(IconId icon, PropertyTag tag, const Value& value)> setTrackedValue;
    std::function<void(IconId icon, PropertyTag tag)> untrack;
};

AssetExpressionHooks& assetExpressionHooks();

/// Makes the `KovAssetIcon` interface object of an asset callback instance.
KovResult makeAssetIconInterface(KovInstance* instance, void** out) noexcept;

/// Tells the asset that a tracked expression of its icon has a new value.
void assetExpressionChanged(ZorbAsset& asset, PropertyTag tag, const Value& value);

}  // namespace loom
