#pragma once

// Named properties of the asset that shows a sprite object's media: what the program reads of the media
// (their size, format and colour depth, a sound's channels and rates) and the play settings it hands on.
//
//     const Result<int32_t> depth = spriteGetIntProp(asset, SpriteProperty::ColorDepth);

#include <string>

#include "components/assets/zorb_asset.h"

namespace loom {

enum class SpriteProperty : uint8_t {
    FileName,
    PlayRate,  ///< 16.16; `kNormalPlayRate` is the media's own speed.
    Size,
    Format,
    ChannelCount,
    SampleSize,
    SampleRate,
    DataRate,
    ColorDepth,
    PlayCount,
};

/// The asset's name for the property.
std::string_view spritePropertyName(SpriteProperty property);

/// The property as an integer, a value of another kind converted. `LibraryNotFound` when the asset has no
/// such property, cannot read it or answers an empty value.
Result<int32_t> spriteGetIntProp(ZorbAsset& asset, SpriteProperty property);
/// The property as text, converted when it is none, at most `size` bytes; the same errors, also for a value
/// that gives no text.
Result<std::string> spriteGetTextProp(ZorbAsset& asset, SpriteProperty property, size_t size);
/// Hands a play setting to the asset; nothing without one. `ZorbFailed` when the asset refuses it.
Error spriteSetIntProp(ZorbAsset* asset, SpriteProperty property, int32_t value);

/// The size of the asset's media; -1 without an asset or when it cannot be read.
int32_t spriteMediaSize(ZorbAsset* asset);

}  // namespace loom
