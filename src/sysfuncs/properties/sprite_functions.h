#pragma once

#include <optional>
#include <string>

#include "core/ids.h"
#include "core/symbols.h"
#include "lang/values/value.h"

namespace loom {

/// The properties of a Sprite icon's asset, for the icon-property functions: none when the icon is no
/// Sprite icon whose asset can be had; false when the asset took nothing.
std::optional<bool> sfSpriteSetIconProperty(IconId icon, SymbolId name, const Value& value);
/// The empty value when the asset has no such property.
std::optional<Value> sfSpriteGetIconProperty(IconId icon, SymbolId name);

/// Four lines for each sprite type that plug-ins registered, each ended by a CR: its name; then, indented,
/// its display name, the path of its plug-in file ("???" for either when unknown) and "global".
std::string sfZorbClassList();

void bindSpriteFunctions();

}  // namespace loom
