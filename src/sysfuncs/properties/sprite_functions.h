#pragma once

#include <optional>

#include "core/ids.h"
#include "core/symbols.h"
#include "lang/values/value.h"

namespace loom {

/// The properties of a Sprite icon's asset, for the icon-property functions: none when the icon is no
/// Sprite icon whose asset can be had; false when the asset took nothing.
std::optional<bool> sfSpriteSetIconProperty(IconId icon, SymbolId name, const Value& value);
/// The empty value when the asset has no such property.
std::optional<Value> sfSpriteGetIconProperty(IconId icon, SymbolId name);

void bindSpriteFunctions();

}  // namespace loom
